#pragma once
// Method pointers: an object and one of its methods, called as one. Two are equal when both the
// object and the method are the same, so a handler can be found again and removed.
#include "vcl/Set.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace standin::vcl {

class TObject;

template <class Signature> class TMethodEvent;

template <class R, class... Args> class TMethodEvent<R(Args...)> {
public:
    // One function per bound method, so the function's address stands for the method.
    using TCode = R (*)(void*, Args...);

    constexpr TMethodEvent() = default;
    constexpr TMethodEvent(std::nullptr_t) {}
    constexpr TMethodEvent(TCode code, void* data) : code_(code), data_(data) {}

    // The method Method of object; a virtual method is called on the object's own class.
    template <auto Method, class C> static TMethodEvent Of(C* object) {
        return {&call<C, Method>, static_cast<void*>(object)};
    }

    constexpr explicit operator bool() const { return code_ != nullptr; }
    R operator()(Args... args) const { return code_(data_, std::forward<Args>(args)...); }

    TCode Code() const { return code_; }
    void* Data() const { return data_; }
    friend constexpr bool operator==(const TMethodEvent&, const TMethodEvent&) = default;

private:
    template <class C, auto Method> static R call(void* data, Args... args) {
        return (static_cast<C*>(data)->*Method)(std::forward<Args>(args)...);
    }

    TCode code_ = nullptr;
    void* data_ = nullptr;
};

namespace detail {
template <class M> struct MethodTraits;
template <class C, class R, class... Args> struct MethodTraits<R (C::*)(Args...)> {
    using Class = C;
    using Event = TMethodEvent<R(Args...)>;
};
} // namespace detail

// Binds a method to an object: Bind<&TMainFrm::FormShow>(this).
template <auto Method, class C> auto Bind(C* object) {
    using Traits = detail::MethodTraits<decltype(Method)>;
    static_assert(std::is_base_of_v<typename Traits::Class, C>, "the object has no such method");
    return Traits::Event::template Of<Method>(static_cast<typename Traits::Class*>(object));
}

using TNotifyEvent = TMethodEvent<void(TObject* Sender)>;

// Keyboard and mouse events of controls.
enum class TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using enum TShiftStateItem;
using TShiftState = TSet<TShiftStateItem, uint8_t>;
enum class TMouseButton { mbLeft = 0, mbRight = 1, mbMiddle = 2 };
using enum TMouseButton;

using TMouseEvent =
    TMethodEvent<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = TMethodEvent<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = TMethodEvent<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = TMethodEvent<void(TObject* Sender, char& Key)>;

} // namespace standin::vcl
