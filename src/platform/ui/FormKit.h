#pragma once
// The form kit: how the forms make their buttons, one way for every form.
#include "platform/ui/controls/CWButton.h"

#include <QString>

class QWidget;

namespace formkit {

// The buttons of one form: the point size of their bold caption font and the twips in one unit
// of their positions (1: twips, 15: pixels). A form keeps one, named button:
//   constexpr formkit::ButtonKit button{12};
//   CWbtdata = button(this, "DATA", 6900, 6900, 1755, 765);
struct ButtonKit {
    int points = 13;
    int twipsPerUnit = 1;

    // A push button (on while held) unless `mode` says otherwise, captioned and placed.
    CWButton* operator()(QWidget* parent, const QString& caption, int left, int top, int width, int height,
                         CWButton::Mode mode = CWButton::Mode::Momentary) const;
    // The same push button, with its program name.
    CWButton* operator()(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                         int width, int height) const;
    // A button with its program name and its off and on texts (the off text for both when `on`
    // is empty), placed and styled by its form.
    CWButton* operator()(QWidget* parent, const char* name, const QString& off, const QString& on = {}) const;
};

} // namespace formkit
