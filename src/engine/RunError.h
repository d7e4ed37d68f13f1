#pragma once
// The run-time errors of the measurement routines (an index beyond an array, a value too large
// for its type, a division by zero, a text that is no number) as explicit results. The RF
// button's handler turns one into its alert (alertText below: error number and text, shown to the
// operator and held for a remote client); nothing is thrown.
//
// A routine that can fail returns a Trap (empty = no error) or a Checked<T>; the caller passes
// an error on at once, so the work ends at the failing statement:
//     if (engine::Trap e = measureStep(face)) return e;
#include "core/util/MessageStyle.h"

#include <QString>
#include <array>
#include <exception>
#include <optional>

namespace seriallink {
struct Request;
}

namespace engine {

// Error numbers (with their texts in runError()).
enum ErrorNumber : int {
    Overflow = 6,
    OutOfMemory = 7,
    SubscriptOutOfRange = 9,
    DivisionByZero = 11,
    TypeMismatch = 13,
    InternalError = 51,
};

struct RunError {
    int number = 0;
    QString description;
};

using Trap = std::optional<RunError>;

// The error with its text ("Overflow", "Out of memory", "Subscript out of range", "Division by
// zero", "Type mismatch", "Internal error"; another number gives "Application-defined or
// object-defined error").
RunError runError(int number);

// The error of an exception that escaped a run's step, a fault no routine reports as a value:
// Out of memory for an allocation that failed, Internal error for any other. The exception's own
// text goes to standard error; the run ends as on any run-time error.
RunError escapedError(const std::exception_ptr& e);

// A value, or the error that stopped its computation.
template <class T>
struct Checked {
    T value{};
    Trap error;
    bool ok() const { return !error.has_value(); }
};

template <class T>
Checked<T> fail(int number)
{
    return Checked<T>{T{}, runError(number)};
}

// The alert of the RF button's error handler: "The following error occured:", CR LF, "Error #"
// and the number, CR LF, the text, CR LF, "ALERT! IF RF Signal is ON, Automatically Turn OFF.".
QString alertText(const RunError& e);
constexpr int kAlertStyle = msgstyle::Alert;  // shown with OK only
inline const QString kAlertTitle = QStringLiteral("ALERT! Signal Will be OFF");

// A Single rounded to a 16-bit integer, halves to even; Overflow outside -32768..32767 or NaN.
Checked<short> toInteger(float value);
// The whole number a text holds, rounded to 16 bits: Type mismatch for a text that is no
// number, Overflow beyond the 16-bit range.
Checked<short> toInteger(const QString& text);
// a / b in single precision: Division by zero for b = 0 (Overflow for 0 / 0).
Checked<float> divide(float a, float b);
// A value sent as a 16-bit data word (unsigned 0..65535 or negative in two's complement down to
// -32768) after rounding, halves to even; Overflow beyond that.
Checked<int> toWord(double value);
// The value as the 16-bit data word of the request being built, at positions 6 and 7 (toWord,
// then Request::putWord); Overflow, and nothing written, when it does not fit.
Trap putWord(seriallink::Request& request, double value);

// Element `index` of an IM frequency array (G.Im_Freq, G.Im_Freq2: elements 0 to 30);
// Subscript out of range for any other index.
Checked<float> imFreqAt(const std::array<float, 31>& im, int index);

} // namespace engine
