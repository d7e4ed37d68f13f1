// The settings the data log and the print form read from the settings screen, right after the
// program has started and before anybody opened that screen: they are the loaded settings.
#include "screens/ui/FieldFixture.h"

#include "logbook/DataLog.h"
#include "platform/TextFile.h"
#include "screens/ui/frmParameter.h"
#include "sites/ui/frmsysinfo.h"

namespace {

class SettingsTextsFromStart : public FieldFixture {
protected:
    bool startProgram() const override { return false; }
};

TEST_F(SettingsTextsFromStart, ARecordMadeRightAfterStartCarriesTheLoadedSettings)
{
    // The stored carrier block has ALC on; REC interval 1 s, RF ON time "Always", limit -112.5.
    QStringList lines = *textfile::readLines(box.file("KTRN.CFG"));
    for (QString& l : lines)
        if (l.startsWith("Current ALC :"))
            l = "Current ALC : True";
    textfile::writeLines(box.file("KTRN.CFG"), lines);
    frmMDI::Start();
    settle(2);
    ASSERT_TRUE(forms::frmParameter_()->CWButton1->Value());
    ASSERT_FALSE(forms::get<frmsysinfo>()->isVisible());

    const QStringList fields = logbook::dataLogFields(logbook::takeSnapshot());
    ASSERT_EQ(fields.size(), logbook::kRecordFields);
    EXPECT_EQ(fields[10], "1.2k");            // 11 receiver bandwidth
    EXPECT_EQ(fields[16], "Windows XP SP3");  // 17 operating system
    EXPECT_EQ(fields[26], "-112.5");          // 27 limit
    EXPECT_EQ(fields[27], "Always");          // 28 RF ON time
    EXPECT_EQ(fields[28], "1s");              // 29 REC interval
    EXPECT_EQ(fields[29], "True");            // 30 ALC
}

} // namespace
