/*
 * Turns failures in a run's calculations into error values with a number and a text, so a caller
 * tests ok() or a Trap instead of catching exceptions. The conversions check range and special
 * values before narrowing, and putWord relies on toWord for that check. An exception caught
 * elsewhere enters through escapedError, which maps it to one of the same errors.
 */
#include "engine/RunError.h"

#include "core/link/SerialLink.h"
#include "platform/VbNum.h"

#include <cmath>
#include <cstdio>
#include <new>

namespace engine {

RunError runError(int number)
{
    switch (number) {
    case Overflow:
        return {number, QStringLiteral("Overflow")};
    case SubscriptOutOfRange:
        return {number, QStringLiteral("Subscript out of range")};
    case DivisionByZero:
        return {number, QStringLiteral("Division by zero")};
    case TypeMismatch:
        return {number, QStringLiteral("Type mismatch")};
    case OutOfMemory:
        return {number, QStringLiteral("Out of memory")};
    case InternalError:
        return {number, QStringLiteral("Internal error")};
    default:
        return {number, QStringLiteral("Application-defined or object-defined error")};
    }
}

RunError escapedError(const std::exception_ptr& e)
{
    int number = InternalError;
    QByteArray what = "an exception of no known type";
    try {
        // Rethrowing is how the stored exception's type is found, so e must not be null. bad_alloc
        // is caught first because it derives from std::exception.
        std::rethrow_exception(e);
    } catch (const std::bad_alloc&) {
        number = OutOfMemory;
        what = "out of memory";
    } catch (const std::exception& x) {
        what = x.what();
    } catch (...) {
    }
    std::fprintf(stderr, "PIM: a run's step failed: %s\n", what.constData());
    std::fflush(stderr);
    return runError(number);
}

QString alertText(const RunError& e)
{
    return QStringLiteral("The following error occured:") + "\r\n" + "Error #" +
           QString::number(e.number) + "\r\n" + e.description + "\r\n" +
           "ALERT! IF RF Signal is ON, Automatically Turn OFF.";
}

Checked<short> toInteger(float value)
{
    const std::optional<short> v = vb::CInt(static_cast<double>(value));
    if (!v)
        return fail<short>(Overflow);
    return {*v, std::nullopt};
}

Checked<short> toInteger(const QString& text)
{
    if (!vb::IsNumeric(text))
        return fail<short>(TypeMismatch);
    bool overflow = false;
    const double value = vb::Val(text, &overflow);
    // When Val flags an overflow, its value is not used and the result is the same as for a number
    // beyond 16 bits.
    const std::optional<short> v = overflow ? std::nullopt : vb::CInt(value);
    if (!v)
        return fail<short>(Overflow);
    return {*v, std::nullopt};
}

Checked<float> divide(float a, float b)
{
    // A NaN divided by zero counts as Overflow too, like 0 / 0.
    if (b == 0.0f)
        return fail<float>(a == 0.0f || std::isnan(a) ? Overflow : DivisionByZero);
    const float q = a / b;
    if (std::isinf(q))
        return fail<float>(Overflow);
    return {q, std::nullopt};
}

Checked<int> toWord(double value)
{
    // A NaN would pass the range test below, as both comparisons are false for it, and converting
    // it to int is undefined.
    if (!std::isfinite(value))
        return fail<int>(Overflow);
    const double r = vb::RoundHalfEven(value);
    // The limits apply to the rounded value: 65535.4 becomes 65535 and fits, while 65535.5 becomes
    // 65536 and fails.
    if (r < -32768.0 || r > 65535.0)
        return fail<int>(Overflow);
    return {static_cast<int>(r), std::nullopt};
}

Trap putWord(seriallink::Request& request, double value)
{
    const Checked<int> w = toWord(value);
    if (!w.ok())
        return w.error;
    request.putWord(6, w.value);
    return std::nullopt;
}

Checked<float> imFreqAt(const std::array<float, 31>& im, int index)
{
    // Checked before the cast to size_t, which would turn a negative index into a huge one.
    if (index < 0 || index >= static_cast<int>(im.size()))
        return fail<float>(SubscriptOutOfRange);
    return {im[static_cast<std::size_t>(index)], std::nullopt};
}

} // namespace engine
