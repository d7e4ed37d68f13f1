#include "screens/FieldClocks.h"

#include "engine/RunClock.h"
#include "platform/VbNum.h"

#include <array>

namespace fieldclock {

namespace {

// Recording intervals: the clock field an index counts on and the value it waits for. A new
// interval is one row here and one entry of the settings screen's list.
enum class Field { Sec, Min, Hour };
struct Interval {
    Field field;
    short value;
};
constexpr std::array<Interval, 17> kIntervals = {{
    {Field::Sec, 1},   {Field::Sec, 2},   {Field::Sec, 5},   {Field::Sec, 10},  {Field::Sec, 20},
    {Field::Sec, 30},  {Field::Min, 1},   {Field::Min, 2},   {Field::Min, 5},   {Field::Min, 10},
    {Field::Min, 15},  {Field::Min, 30},  {Field::Hour, 1},  {Field::Hour, 2},  {Field::Hour, 5},
    {Field::Hour, 12}, {Field::Hour, 24},
}};

} // namespace

void RfClock::tick()
{
    ++Rf_Sec;
    if (Rf_Sec == 60) {
        Rf_Sec = 0;
        ++Rf_Min;
    }
}

QString RfClock::text() const
{
    return vb::Format(Rf_Min / 60, "00") + ":" + vb::Format(Rf_Min % 60, "00") + ":" +
           vb::Format(Rf_Sec % 60, "00");
}

bool RfClock::atLimit(int index) const { return engine::rfTimeLimitReached(index, Rf_Min); }

void RecClock::tick()
{
    ++Rec_Sec;
    if (Rec_Sec == 60) {
        Rec_Sec = 0;
        ++Rec_Min;
        if (Rec_Min == 60) {
            Rec_Min = 0;
            ++Rec_Hour;
        }
    }
}

bool RecClock::recordDue(int index) const
{
    if (index < 1 || index > static_cast<int>(kIntervals.size()))
        return false;
    const Interval& i = kIntervals[static_cast<std::size_t>(index - 1)];
    switch (i.field) {
    case Field::Sec:
        return Rec_Sec == i.value;
    case Field::Min:
        return Rec_Min == i.value;
    case Field::Hour:
        return Rec_Hour == i.value;
    }
    return false;
}

} // namespace fieldclock
