#ifndef VORN_TOOLS_SCENARIO_REPORT_ASSETS_H_
#define VORN_TOOLS_SCENARIO_REPORT_ASSETS_H_

// The HTML report's style sheet and script, tools/scenario/report/report.css
// and report.js as the build embeds them (ReportAssets.cpp.in).
extern char const kReportStyle[];
extern char const kReportScript[];

#endif  // VORN_TOOLS_SCENARIO_REPORT_ASSETS_H_
