// What each control of Ticora's panel and Alarm dialog is for: the program's help table.
// The descriptions that follow a channel's state (its summary, its rings, its time left)
// are written with the labels (channel_controls.cpp, countdown_tick.cpp).
#include "ticora_help.h"

#include "timer_ids.h"

namespace ticora {
namespace {

// Spells a per-channel id table out element by element, since an array cannot initialise another
// array. The order is by channel, not by number: CHANNELS(kHoursList) gives {1015, 1005, 1010,
// 1020}, so the third id belongs to channel 2. It always takes four entries.
#define CHANNELS(ids) {ids[0], ids[1], ids[2], ids[3]}
constexpr HelpWindow kPanel = HelpWindow::panel;
constexpr HelpWindow kAlarm = HelpWindow::alarm;

// An id alone does not name a control, because the two windows reuse numbers: 1075 is channel 0's
// rings label on the panel but channel 1's snooze list in the Alarm dialog. Each row therefore
// starts with its window. The rows with kHelpNoId have no number to go by and carry a literal text
// instead. A %d stands for the channel.
const ControlHelp kRows[] = {
    {kPanel, CHANNELS(kHoursList), nullptr, u"Channel %d, hours", u"Hours of channel %d's countdown, 0 to 99", nullptr},
    {kPanel, CHANNELS(kMinutesList), nullptr, u"Channel %d, minutes", u"Minutes of channel %d's countdown", nullptr},
    {kPanel, CHANNELS(kSecondsList), nullptr, u"Channel %d, seconds", u"Seconds of channel %d's countdown", nullptr},
    {kPanel, CHANNELS(kResetButton), nullptr, u"Reset channel %d", u"Reset channel %d to 00:00:00", nullptr},
    {kPanel, CHANNELS(kChannelCheck), nullptr, u"Channel %d",
     u"Starts or stops channel %d; its text is the time left, hours and minutes",
     u"Start or stop channel %d"},
    {kPanel, CHANNELS(kSecondsLabel), nullptr, nullptr, u"The seconds of channel %d's time left", nullptr},
    {kPanel, CHANNELS(kSummaryLabel), nullptr, u"Channel %d alarm settings", nullptr, nullptr},
    {kPanel, CHANNELS(kRepeatLabel), nullptr, u"Channel %d rings", nullptr, nullptr},
    {kPanel, {kStopAlarmButton}, nullptr, nullptr,
     u"Silences the alarm ringing now; the channel rings again at its next snooze", nullptr},

    {kAlarm, {kHelpNoId}, u"Snooze", nullptr, u"Minutes between the rings of each channel", nullptr},
    {kAlarm, {kHelpNoId}, u"Volume", nullptr, u"How loud each channel rings", nullptr},
    {kAlarm, CHANNELS(kSnoozeList), nullptr, u"Channel %d snooze minutes",
     u"Minutes between channel %d's rings; 0 rings once", nullptr},
    {kAlarm, CHANNELS(kVolumeList), nullptr, u"Channel %d volume",
     u"How loud channel %d rings: None leaves the volume as it is, Minimum or Maximum the levels of Option, "
     u"Fade-in from one to the other, Get Now the volume when chosen, or a level 0 to 20",
     u"How loud channel %d rings"},
    {kAlarm, CHANNELS(kTestButton), nullptr, u"Test channel %d's sound", u"Plays channel %d's sound file at its volume",
     nullptr},
    {kAlarm, CHANNELS(kPickButton), nullptr, u"Choose channel %d's sound file",
     u"Opens a file chooser for channel %d's sound", nullptr},
    {kAlarm, CHANNELS(kFileEdit), nullptr, u"Channel %d sound file", u"The sound file channel %d plays", nullptr},
};
#undef CHANNELS

}  // namespace

// The span only points at kRows, which lives as long as the program, and takes its length from the
// array, so a new row needs no count changed. constinit makes it ready before any dynamic
// initialiser runs.
constinit const std::span<const ControlHelp> kHelp = kRows;

}  // namespace ticora
