// Belvan's description for the shared code, by the role the shared code knows each value
// by (the numbers are Belvan's own, clock_ids.h).
#include "belvan_description.h"

#include <iterator>

#include "clock_ids.h"
#include "clock_panel.h"
#include "belvan_help.h"
#include "settings_dialog_ids.h"

using namespace belvan;

// Gathers Belvan's numbers, texts and defaults into one constant record that WinMain passes to
// RunAlarmProgram. The build stops here if the font rows handed over below and kMaxFontFields ever
// differ in count.
static_assert(std::size(settings_dialogs::kFontRows) == kMaxFontFields, "date, time, seconds and other fonts");

// Designated initialisers must keep the order in which ProgramDescription declares its members, so
// a new one goes in at its declared place. The commands named here come back to ClockPanelProc:
// kCmdDisableAll, for instance, ends in ApplyToAllChannels, which turns each channel off.
const ProgramDescription kBelvanProgram = {
    .word = u"Belvan",
    .channels = ChannelKind::dailyAlarm,
    .fields = {.clock24HR = true, .colorDate = true, .dateFont = true},
    .panelProc = ClockPanelProc,
    .ringingText = u"Alarm %d is ringing",
    .snoozingText = u"Alarm %d is snoozing",
    .turnOffText = u"Turn off keeps alarm %d off until it is ticked again.",
    .dialogMenuBarId = kOkCancelMenuResource,
    .fileButtonCommand = kCmdFileButton,
    .alarmButtonCommand = kCmdAlarm,
    .lockCommand = kCmdLock,
    .stopAllCommand = kCmdDisableAll,
    .stopButton = kSnoozeButton,
    .alarmFileEdit = kFileEdit,
    .alarmVolumeList = kVolumeList,
    .optionControls = settings_dialogs::kOptionControls,
    .clearTypeBox = settings_dialogs::kClearTypeBox,
    .fontRows = settings_dialogs::kFontRows,
    .controlHelp = belvan::kHelp,
    .optionKey = u"Software\\Quorlane\\Belvan\\Option",
    .statusKey = u"Software\\Quorlane\\Belvan\\Status",
    .clockTimeHightDefault = -80,
    .clockSecHightDefault = -24,
    .externalPlayerOptionDefault = 7,  // association on, persistent, foreground
    .missedText = u"Missed: alarm %d at %s",
};
