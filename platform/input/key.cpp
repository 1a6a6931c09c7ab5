/*
 * Keeps one table that pairs each key with its enumerator's name, for listing the keys and for
 * turning a key into text.
 */
#include "platform/input/key.h"

#include <algorithm>

namespace platform {
namespace {

// clang-format off
#define KEY(name) {#name, Key::name}
// A key added to the enum needs an entry here too, or `AllKeys` leaves it out and `ToString`
// returns an empty string for it.
constexpr NamedKey kKeys[] = {
    KEY(None), KEY(A), KEY(B), KEY(C), KEY(D), KEY(E), KEY(F), KEY(G), KEY(H), KEY(I), KEY(J), KEY(K), KEY(L), KEY(M),
    KEY(N), KEY(O), KEY(P), KEY(Q), KEY(R), KEY(S), KEY(T), KEY(U), KEY(V), KEY(W), KEY(X), KEY(Y), KEY(Z),
    KEY(Digit1), KEY(Digit2), KEY(Digit3), KEY(Digit4), KEY(Digit5), KEY(Digit6), KEY(Digit7), KEY(Digit8),
    KEY(Digit9), KEY(Digit0), KEY(Return), KEY(Escape), KEY(Backspace), KEY(Tab), KEY(Space), KEY(F1), KEY(F2),
    KEY(F3), KEY(F4), KEY(F5), KEY(F6), KEY(F7), KEY(F8), KEY(F9), KEY(F10), KEY(F11), KEY(F12), KEY(Insert),
    KEY(Home), KEY(PageUp), KEY(Delete), KEY(End), KEY(PageDown), KEY(Right), KEY(Left), KEY(Down), KEY(Up),
    KEY(KeypadEnter), KEY(LeftControl), KEY(LeftShift), KEY(LeftAlt), KEY(LeftMeta), KEY(RightControl),
    KEY(RightShift), KEY(RightAlt), KEY(RightMeta),
};
#undef KEY
// clang-format on

}  // namespace

std::span<const NamedKey> AllKeys() { return kKeys; }

std::string_view ToString(Key key) {
    // 40 gives "Return", while 1 has no entry and gives "". The names are string literals, so the
    // returned view stays valid.
    const NamedKey* found = std::ranges::find(kKeys, key, &NamedKey::key);
    return found == std::end(kKeys) ? "" : found->name;
}

}  // namespace platform
