// The modifiers of the language, with their keywords and their flags.
#pragma once

#include "model/symbols.h"
#include "syntax/token.h"

namespace javac {

struct Modifier {
    TokenKind keyword;
    Flags flag;
};

inline constexpr Modifier kModifiers[] = {
    {TokenKind::Public, kPublic},     {TokenKind::Private, kPrivate},     {TokenKind::Protected, kProtected},
    {TokenKind::Static, kStatic},     {TokenKind::Final, kFinal},         {TokenKind::Synchronized, kSynchronized},
    {TokenKind::Volatile, kVolatile}, {TokenKind::Transient, kTransient}, {TokenKind::Native, kNative},
    {TokenKind::Abstract, kAbstract}, {TokenKind::Strictfp, kStrict},
};

// 0 for any other token.
constexpr Flags flagOfModifier(TokenKind keyword) {
    for (const Modifier& modifier : kModifiers) {
        if (modifier.keyword == keyword) return modifier.flag;
    }
    return 0;
}

// The keyword of the first modifier among the flags.
constexpr std::string_view spellingOfModifier(Flags flags) {
    for (const Modifier& modifier : kModifiers) {
        if (flags & modifier.flag) return spellingOf(modifier.keyword);
    }
    return {};
}

}  // namespace javac
