#pragma once
// The main window's image list for the link state in status-bar panel 3 (frmMDI.ImageList2):
// image 1 = link failed, image 2 = link OK. Drawn here, no image files.
#include <QPixmap>

namespace linkimages {

constexpr int kFailed = 1;
constexpr int kOk = 2;

// The picture of an image number; a null pixmap for any other number.
QPixmap image(int index, int size = 18);

} // namespace linkimages
