#ifndef VORN_HOST_MODEL_ASPECT_H_
#define VORN_HOST_MODEL_ASPECT_H_

#include <string>

#include "host/HostExport.h"

/// Which part of the model something concerns: nothing, the objects of one
/// type text, or (after setAll()) the whole model.
class VORN_HOST_EXPORT ModelAspect {
 public:
  /// An aspect that concerns nothing.
  ModelAspect() = default;

  /// An aspect that concerns the objects whose type text is `type`.
  explicit ModelAspect(std::string const& type) : type_(type), typed_(true) {}

  /// Widens the aspect to the whole model.
  void setAll() { all_ = true; }

  bool isAll() const { return all_; }

  /// Whether the aspect was made for one type text, and that text.
  bool isTyped() const { return typed_; }
  std::string const& type() const { return type_; }

  /// Whether the aspect concerns objects of type text `type`.
  bool covers(std::string const& type) const { return all_ || (typed_ && type_ == type); }

 private:
  std::string type_;
  bool typed_ = false;
  bool all_ = false;
};

#endif  // VORN_HOST_MODEL_ASPECT_H_
