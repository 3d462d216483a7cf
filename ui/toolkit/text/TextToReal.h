#pragma once

#include <QString>
#include <exception>
#include <stdexcept>

namespace sa {

// A text that is no number where one is needed.
class EConvertError : public std::runtime_error {
 public:
  explicit EConvertError(const QString& message);
  QString Message() const { return QString::fromUtf8(what()); }
};

// The real number a text spells: optional blanks around an optional sign, digits with a decimal
// point or the user's decimal separator, an optional exponent ("2", " 2.5 ", "-1e3"). Throws
// EConvertError "'<text>' ist kein gültiger Gleitkommawert" for anything else, the empty text
// and numbers beyond the extended range included.
long double StrToFloat(const QString& text);

// As StrToFloat, with the decimal separator given; false instead of an exception.
bool TryStrToFloat(const QString& text, QChar decimalSeparator, long double& value);

// StrToFloat for a text that changes seldom but is converted often, such as a field's text on
// every tick: each new text is converted once, and a text that is no number throws the same
// error every time.
class TFloatTextCache {
 public:
  long double StrToFloat(const QString& text);

 private:
  QString FText;
  bool FConverted = false;
  long double FValue = 0.0L;
  std::exception_ptr FFailure;
};

}  // namespace sa
