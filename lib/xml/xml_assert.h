#ifndef XML_ASSERT_H
#define XML_ASSERT_H

// Programming errors of the library's callers (a child index outside the children,
// an iterator used before its first step). Always on: in a release build the wrong
// index would otherwise read past the child list. Conditions that file data can
// reach are XmlException, never an assertion.
#define XML_ASSERT(expression)                                                                               \
    ((expression) ? (void)0 : ::Xml::assertionFailed(#expression, __FILE__, __LINE__))

namespace Xml {
[[noreturn]] void assertionFailed(const char* expression, const char* file, int line);
}

#endif
