/*
 * Forwards registrations and announcements to the in-memory manager and misbehaves at the one
 * point break_ selects. Registrations gather in given_, which run() replays even after a source is
 * withdrawn. Nodes fetched by run() gather in fetched_ until the destructor deletes them.
 */
#include "conformance/BrokenManager.h"

#include <thread>

BrokenManager::~BrokenManager() {
  for (IUpdateable* node : fetched_)
    delete node;
}

void BrokenManager::registerObjectSource(std::string const& nodeType,
                                         IUpdateableObjectSource& source) {
  given_.emplace_back(nodeType, &source);
  PropagatingDependencyManager::registerObjectSource(nodeType, source);
}

void BrokenManager::nodeChanged(bool existing, NodeInfo const& info) {
  PropagatingDependencyManager::nodeChanged(existing, info);
  if (break_ == HostBreak::kManagerFetchesWhileAnnounced)
    findNode(info);
  if (break_ == HostBreak::kRewritesSetInNodeChanged && changeSets_ && !changeSets_->empty())
    changeSets_->back().clear();
}

void BrokenManager::run(std::vector<NodeInfo> const& changed) {
  std::vector<Announcement> const announced = announcements();
  // The loop after the pass still needs the announcements, hence the copy taken before this clears
  // them.
  clearAnnouncements();
  if (break_ == HostBreak::kManagerRunsOnAnotherThread) {
    std::thread pass([&] { runPass(changed); });
    // Joining at once means the pass never overlaps the caller; only its thread differs.
    pass.join();
  } else {
    runPass(changed);
  }
  for (Announcement const& announcement : announced) {
    if (break_ == HostBreak::kManagerDeletesNodes) {
      // A node found in two runs enters the set once, so it is deleted once.
      if (IUpdateable* const node = findNode(announcement.info))
        fetched_.insert(node);
    }
    if (break_ == HostBreak::kManagerKeepsWithdrawnSources) {
      for (auto const& source : given_) {
        if (source.first == announcement.info.type())
          source.second->createUpdateableObject(announcement.info);
      }
    }
  }
}
