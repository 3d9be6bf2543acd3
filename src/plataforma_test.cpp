#include "plataforma.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// Names in any script go to UTF-16 and back unchanged, an unpaired surrogate too (Windows lets a
// name hold one); bytes that start no character each become U+FFFD.
TEST(Utf16, IdaYVueltaDeCualquierNombre) {
  const std::pair<std::u16string, std::string> casos[] = {
      {u"a.dot", "a.dot"},
      {u"\u00e1rbol.dot", "\xc3\xa1rbol.dot"},
      {u"\u0434\u0435\u0440\u0435\u0432\u043e.dot",
       "\xd0\xb4\xd0\xb5\xd1\x80\xd0\xb5\xd0\xb2\xd0\xbe.dot"},
      {u"\u65e5\u672c.dot", "\xe6\x97\xa5\xe6\x9c\xac.dot"},
      {u"\U0001F333", "\xf0\x9f\x8c\xb3"},  // a pair of surrogates: one character
      {u"\uffff\U0010FFFF", "\xef\xbf\xbf\xf4\x8f\xbf\xbf"},
      {std::u16string{0xD800, u'a'},
       "\xed\xa0\x80"
       "a"},  // unpaired, high then low
      {std::u16string{u'a', 0xDFFF}, "a\xed\xbf\xbf"},
      {std::u16string{0xDC00, 0xD800}, "\xed\xb0\x80\xed\xa0\x80"},  // the wrong way round
      {std::u16string(1, u'\0'), std::string(1, '\0')},
  };
  for (const auto& [utf16, utf8] : casos) {
    EXPECT_EQ(plataforma::utf8DeUtf16(utf16), utf8) << utf8;
    EXPECT_TRUE(plataforma::utf16DeUtf8(utf8) == utf16) << utf8;
  }
  const std::pair<std::string, std::u16string> malos[] = {
      {"\xc3", u"\ufffd"},                                // cut short
      {"\xe6\x97", u"\ufffd\ufffd"},                      // cut short, two bytes
      {"\xc0\xaf", u"\ufffd\ufffd"},                      // overlong '/'
      {"\xe0\x80\xaf", u"\ufffd\ufffd\ufffd"},            // overlong, three bytes
      {"\xf0\x80\x80\xaf", u"\ufffd\ufffd\ufffd\ufffd"},  // overlong, four bytes
      {"\xf4\x90\x80\x80", u"\ufffd\ufffd\ufffd\ufffd"},  // past U+10FFFF
      {"\xff"
       "a\x80",
       u"\ufffd"
       "a\ufffd"},  // no character starts so
  };
  for (const auto& [utf8, utf16] : malos) {
    EXPECT_TRUE(plataforma::utf16DeUtf8(utf8) == utf16) << utf8;
  }
}

}  // namespace
