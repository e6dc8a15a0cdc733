#ifndef VORN_MODEL_APPLYABLE_H_
#define VORN_MODEL_APPLYABLE_H_

#include <memory>
#include <utility>

template <class F, int N, class Filter>
class StateApplyable;

// The selectors that the library hands the host.
inline constexpr int kOwnEntrySelector = 0;      // the object's own entry
inline constexpr int kEntriesBelowSelector = 3;  // the entries of the objects below

// Carries a visitor to the host. The host presents the entries that
// `selector` asks for (0: the object's own entry; 3: the entries of the
// objects below it) and calls impl->apply(entry) once for each, before the
// call that received the Applyable returns; it keeps no copy to apply later.
//
// Copies share one visitor, which is destroyed with the last copy.
template <class E>
class Applyable {
 public:
  class IApplyable {
   public:
    virtual ~IApplyable() = default;

    // Visits one entry. The result is the visitor's state: the visitors the
    // library hands the host always answer false and ask nothing of the
    // host through it. A host may read it or ignore it, but presents every
    // entry the selector asks for whatever it answers.
    virtual bool apply(E const& entry) = 0;
  };

  template <class T>
  class Impl : public IApplyable {
   public:
    explicit Impl(T visitor) : visitor_(std::move(visitor)) {}
    bool apply(E const& entry) override { return visitor_.apply(entry); }

   private:
    T visitor_;
  };

  // A visitor with selector N that owns a copy of `visitor`. A temporary is
  // moved into the visitor rather than copied. Throws std::bad_alloc.
  template <class F, int N, class Filter>
  explicit Applyable(StateApplyable<F, N, Filter> visitor)
      : selector(N),
        impl(std::make_shared<Impl<StateApplyable<F, N, Filter>>>(std::move(visitor))) {}

  int selector;
  std::shared_ptr<IApplyable> impl;
};

#endif  // VORN_MODEL_APPLYABLE_H_
