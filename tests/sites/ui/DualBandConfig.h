#pragma once
// A configuration's lines edited for a dual-band GSM/DCS unit configured for its Band 2.
#include <QStringList>

inline void useDualGsmDcsBand2(QStringList& lines)
{
    for (QString& l : lines) {
        if (l.startsWith("Equipment :"))
            l = "Equipment : Dual:GSM-DCS";
        else if (l.startsWith("Dual Mode :"))
            l = "Dual Mode :DUAL";
        else if (l.startsWith("BAND Set :"))
            l = "BAND Set :BAND2";
    }
}
