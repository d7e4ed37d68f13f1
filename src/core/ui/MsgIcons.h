#pragma once
// The message dialog's four 32 x 32 icons, drawn here: 1 yellow exclamation, 2 grey question,
// 3 green tick, 4 red cross.
#include <QPixmap>

QPixmap Msg_Icon(int index);
