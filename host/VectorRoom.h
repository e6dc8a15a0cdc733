#ifndef VORN_HOST_VECTOR_ROOM_H_
#define VORN_HOST_VECTOR_ROOM_H_

#include <vector>

/// Makes room in `list` for one more element, so that the push_back() that
/// follows cannot fail. The capacity doubles when it runs out, so that
/// adding one element at a time stays amortised constant time (room for
/// exactly one more would copy the whole list on every add). Throws
/// std::bad_alloc, and then leaves `list` as it was.
template <typename T>
void reserveOneMore(std::vector<T>& list) {
  if (list.size() == list.capacity())
    list.reserve(list.empty() ? 1 : 2 * list.size());
}

#endif  // VORN_HOST_VECTOR_ROOM_H_
