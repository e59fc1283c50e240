// Ticora's description for the shared code, by the role the shared code knows each value
// by (the numbers are Ticora's own, timer_ids.h).
#include "ticora_description.h"

#include <iterator>

#include "settings_dialog_ids.h"
#include "ticora_help.h"
#include "timer_ids.h"
#include "timer_panel.h"

using namespace ticora;

// Gathers the texts, control numbers, registry keys and defaults of this program into one constant
// record for the shared code. The check here stops the build if the font table gains or loses a
// row.
static_assert(std::size(settings_dialogs::kFontRows) == 3, "time, seconds and other fonts");

// Designated initializers must follow the order in which ProgramDescription declares its fields.
// The registry keys and the last three defaults also stand in program_config.h, so a change has to
// be made in both. In missedText the channel number comes before the time.
const ProgramDescription kTicoraProgram = {
    .word = u"Ticora",
    .channels = ChannelKind::countdown,
    .fields = {.clock24HR = false, .colorDate = false, .dateFont = false},
    .panelProc = TimerPanelProc,
    .ringingText = u"Channel %d is ringing",
    .snoozingText = u"Channel %d is snoozing",
    .turnOffText = nullptr,
    .dialogMenuBarId = kOkCancelMenuResource,
    .fileButtonCommand = kCmdFileButton,
    .alarmButtonCommand = kCmdAlarm,
    .lockCommand = kCmdLock,
    .stopAllCommand = kCmdStopAll,
    .stopButton = kStopAlarmButton,
    .alarmFileEdit = kFileEdit,
    .alarmVolumeList = kVolumeList,
    .optionControls = settings_dialogs::kOptionControls,
    .clearTypeBox = settings_dialogs::kClearTypeBox,
    .fontRows = settings_dialogs::kFontRows,
    .controlHelp = ticora::kHelp,
    .optionKey = u"Software\\Quorlane\\Ticora\\Option",
    .statusKey = u"Software\\Quorlane\\Ticora\\Status",
    .clockTimeHightDefault = -33,
    .clockSecHightDefault = -30,
    .externalPlayerOptionDefault = 6,  // association off, persistent, foreground
    .missedText = u"Missed: channel %d finished at %s",
};
