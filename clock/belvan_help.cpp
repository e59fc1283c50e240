// What each control of Belvan's panel and Alarm dialog is for: the program's help table.
// The descriptions that follow the state (the date, each alarm's settings and rings) are
// written with their texts (clock_tick.cpp).
#include "belvan_help.h"

#include "clock_ids.h"

namespace belvan {
namespace {

// Builds a constant table of help rows and exposes it as one span, which the program description
// passes on. An array cannot initialise another array, so the macro spells out the four elements.
// Their order is the channel order: kHourList gives 1015, 1005, 1010, 1020, so 1005 belongs to
// channel 1.
#define CHANNELS(ids) {ids[0], ids[1], ids[2], ids[3]}
// A control number alone does not identify a control: 1015 is the snooze button on the panel but
// the hour list of channel 0 in the Alarm dialog. Each row therefore names its window first.
constexpr HelpWindow kPanel = HelpWindow::panel;
constexpr HelpWindow kAlarm = HelpWindow::alarm;

// Rows with kHelpNoId carry a text in the third place instead of a control number; all others
// leave it null. %d occurs only in rows that list four controls, one per channel.
const ControlHelp kRows[] = {
    {kPanel, {kSnoozeButton}, nullptr, nullptr,
     u"Silences the alarm ringing now; it rings again after its snooze minutes", nullptr},
    {kPanel, CHANNELS(kChannelCheck), nullptr, u"Alarm %d", nullptr, nullptr},
    {kPanel, CHANNELS(kChannelLabel), nullptr, u"Alarm %d rings", nullptr, nullptr},
    {kPanel, {kDateText}, nullptr, u"Date", nullptr, nullptr},
    {kPanel, {kTimeText}, nullptr, nullptr, u"The time of day", nullptr},
    {kPanel, {kAmPmText}, nullptr, u"AM or PM", u"Morning or afternoon in the 12-hour clock; empty in the 24-hour clock",
     nullptr},
    {kPanel, {kSecondsText}, nullptr, nullptr, u"The seconds of the time of day", nullptr},
    {kPanel, {kNextAlarmText}, nullptr, nullptr,
     u"The alarm that rings next (numbered from 0) with its date and time", nullptr},

    {kAlarm, {kHelpNoId}, u"Time H:M", nullptr, u"The hour and minute each alarm rings at", nullptr},
    {kAlarm, {kHelpNoId}, u"Snooze", nullptr, u"Minutes between the rings of each alarm", nullptr},
    {kAlarm, {kHelpNoId}, u"Volume", nullptr, u"How loud each alarm rings", nullptr},
    {kAlarm, CHANNELS(kHourList), nullptr, u"Alarm %d hour", u"The hour alarm %d rings at, 0 to 23", nullptr},
    {kAlarm, CHANNELS(kMinuteList), nullptr, u"Alarm %d minute", u"The minute alarm %d rings at, 0 to 59", nullptr},
    {kAlarm, CHANNELS(kSnoozeList), nullptr, u"Alarm %d snooze minutes",
     u"Minutes between alarm %d's rings; 0 rings once", nullptr},
    {kAlarm, CHANNELS(kVolumeList), nullptr, u"Alarm %d volume",
     u"How loud alarm %d rings: None leaves the volume as it is, Minimum or Maximum the levels of Option, "
     u"Fade-in from one to the other, Get Now the volume when chosen, or a level 0 to 20",
     u"How loud alarm %d rings"},
    {kAlarm, CHANNELS(kTestButton), nullptr, u"Test alarm %d's sound", u"Plays alarm %d's sound file at its volume",
     nullptr},
    {kAlarm, CHANNELS(kFileEdit), nullptr, u"Alarm %d sound file", u"The sound file alarm %d plays", nullptr},
    {kAlarm, CHANNELS(kPickButton), nullptr, u"Choose alarm %d's sound file",
     u"Opens a file chooser for alarm %d's sound", nullptr},
};
#undef CHANNELS

}  // namespace

// The span takes its length from kRows, so a new row needs no count. constinit has it ready before
// any run-time initialisation, so kBelvanProgram can read it from another source file whatever the
// order.
constinit const std::span<const ControlHelp> kHelp = kRows;

}  // namespace belvan
