#pragma once
// A private program folder for CARSEL.INI, fresh shared lists, and byte-level helpers.
#include "common/TestSupport.h"
#include "core/state/Globals.h"
#include "core/state/ProgramState.h"
#include "sites/CarSiteDb.h"

#include <QFile>
#include <gtest/gtest.h>

class DbFixture : public ::testing::Test {
protected:
    void SetUp() override { resetProgramState(); }
    void TearDown() override { resetProgramState(); }

    void writeDb(const QByteArray& bytes) { testsupport::writeAll(cardb::filePath(), bytes); }
    QByteArray dbBytes() const { return testsupport::readAll(cardb::filePath()); }

    // What the list screen does at every activation.
    void loadAndSort()
    {
        ASSERT_TRUE(Load_Car_Site());
        Sort_Car_List();
        Sort_Site_List();
    }

    // The fields (0 to 9) of the first `count` rows of a list.
    static QList<QStringList> records(const QList<QStringList>& list, int count)
    {
        QList<QStringList> out;
        for (int r = 0; r < count; ++r)
            out << list[r].mid(0, cardb::kFields);
        return out;
    }

    // Selects the carrier whose code is `code`.
    static void selectCarrier(const QString& code)
    {
        for (int r = 0; r < G.Car_Count; ++r)
            if (G.Car_List[r][cardb::kCarCode] == code)
                G.Car_Index = static_cast<short>(r + 1);
    }

    testsupport::Sandbox box;
};
