#pragma once
// The parameter editor's on-screen keyboard: 45 key images in the editor's lower part. A key
// sends its stroke at the press, once, to the widget of this program that has the keyboard focus
// (core/ui/Keys.h); the keys never take the focus themselves. Letters and digits are two layouts
// over the same places (Keypad_Letters, Keypad_Digits); Enter sends Tab, so it moves the focus to
// the next field, whose leaving runs as for a touch; the shift key is a lasting state (Shift_On).
//
// Keys, by object name: Img_A..Img_Z, Img_0..Img_9, Img_dot, Img_space, Img_underl (minus, with
// Shift the underline), Img_backs, Img_ent, Img_up / Img_upon (shift off / on, same place),
// Img_eng / Img_num (letter / digit layout, same place).
#include <QLabel>
#include <QWidget>
#include <cstdint>
#include <functional>

// One key image. BorderStyle 1 draws the key pressed (a frame), 0 released; a key hidden while
// held (a layout or shift key) shows released when it comes back.
class KeyImage : public QLabel {
    Q_OBJECT
public:
    KeyImage(const QString& name, QWidget* parent);

    int BorderStyle() const { return m_border; }
    void setBorderStyle(int style);
    // The glyph drawn on the key, asked at every paint (letters follow the shift state).
    std::function<QString()> glyph;
    // Drawn in the "on" colour (the shift key while Shift_On is 1).
    bool lit = false;

    std::function<void()> onMouseDown;
    std::function<void()> onMouseUp;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    int m_border = 0;
};

class ParamKeyboard : public QWidget {
    Q_OBJECT
public:
    explicit ParamKeyboard(QWidget* parent);

    // 1 = letters and the underline key are sent with Shift. Changes only through the shift keys
    // (and the editor's load, which clears it); it stays between showings of the editor.
    short Shift_On = 0;

    // One key stroke of virtual key FsVKeyCode; with FsShitFlag 1 wrapped in Shift down and up.
    void FKeyStatus(uint8_t FsVKeyCode, short FsShitFlag);

    KeyImage* key(const QString& name) const;

private:
    KeyImage* addKey(const QString& name, int column, int row, bool wide = false);
    void addCharacterKey(const QString& name, int column, int row, uint8_t vk, bool shifted,
                         const QString& plain, const QString& withShift = QString());
    void addLayoutKeys();
    void setShift(short on);
    void followFocus(QWidget* now);
};
