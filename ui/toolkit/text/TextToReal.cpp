#include "TextToReal.h"

#include <QLocale>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>

namespace sa {

// The message travels as a C string, which would end at a NUL typed or pasted into the text.
EConvertError::EConvertError(const QString& message)
    : std::runtime_error(
          QString(message).replace(QChar(0), QChar::ReplacementCharacter).toStdString()) {}

namespace {

// The whole of [first, last) as a decimal number, to the last bit of a long double.
bool ReadLongDouble(const char* first, const char* last, long double& value) {
#ifdef __MINGW32__
  // MinGW's libstdc++ reads a long double through a double: the extended precision and range
  // would be lost. Its own strtold reads the whole; it also takes hexadecimal numbers, which
  // from_chars' general format does not, and reads in the C locale, which the program keeps.
  if (std::find_if(first, last, [](char c) { return c == 'x' || c == 'X'; }) != last) return false;
  const std::string text(first, last);
  char* end = nullptr;
  errno = 0;
  value = std::strtold(text.c_str(), &end);
  return errno != ERANGE && end == text.c_str() + text.size();
#else
  const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
  return error == std::errc() && end == last;
#endif
}

}  // namespace

bool TryStrToFloat(const QString& text, QChar decimalSeparator, long double& value) {
  std::string ascii;
  const QString trimmed = text.trimmed();
  ascii.reserve(static_cast<std::size_t>(trimmed.size()));
  for (const QChar c : trimmed) {
    if (c == decimalSeparator) {
      ascii += '.';
    } else if (c.unicode() < 0x80) {
      ascii += static_cast<char>(c.unicode());
    } else {
      return false;
    }
  }
  const char* first = ascii.data();
  const char* const last = first + ascii.size();
  // One sign; from_chars takes only '-' and would also read "inf" and "nan", so a digit or the
  // point must follow it.
  const bool plus = first != last && *first == '+';
  if (plus) ++first;
  const char* digits = !plus && first != last && *first == '-' ? first + 1 : first;
  if (digits == last || !(std::isdigit(static_cast<unsigned char>(*digits)) || *digits == '.'))
    return false;
  long double parsed = 0.0L;
  if (!ReadLongDouble(first, last, parsed)) return false;
  value = parsed;
  return true;
}

long double StrToFloat(const QString& text) {
  long double value = 0.0L;
  const QString separator = QLocale().decimalPoint();
  const QChar decimalSeparator = separator.size() == 1 ? separator.front() : QChar('.');
  if (!TryStrToFloat(text, decimalSeparator, value))
    throw EConvertError(QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(text));
  return value;
}

long double TFloatTextCache::StrToFloat(const QString& text) {
  if (!FConverted || text != FText) {
    FText = text;
    FConverted = true;
    FFailure = nullptr;
    try {
      FValue = sa::StrToFloat(text);
    } catch (const EConvertError&) {
      FFailure = std::current_exception();
    }
  }
  if (FFailure) std::rethrow_exception(FFailure);
  return FValue;
}

}  // namespace sa
