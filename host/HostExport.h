#ifndef VORN_HOST_HOST_EXPORT_H_
#define VORN_HOST_HOST_EXPORT_H_

// Marks the host's classes with default visibility, so that a plug-in built
// with hidden visibility still refers to the host's own type information.
#define VORN_HOST_EXPORT __attribute__((visibility("default")))

#endif  // VORN_HOST_HOST_EXPORT_H_
