// Sound playing and the wave-out volume.
#pragma once

#include "windef.h"

// Declares the sound and volume calls, which report in opposite senses: sndPlaySoundW returns a
// BOOL, zero for failure, while zero from the volume calls is MMSYSERR_NOERROR, success.
typedef UINT MMRESULT;
typedef struct HWAVEOUT__* HWAVEOUT;
#define MMSYSERR_NOERROR 0
#define MMSYSERR_ERROR 1
#define MMSYSERR_BADDEVICEID 2
#define MMSYSERR_NODRIVER 6
#define MMSYSERR_INVALPARAM 11

#define SND_SYNC 0x0000
#define SND_ASYNC 0x0001
#define SND_NODEFAULT 0x0002
#define SND_MEMORY 0x0004
#define SND_LOOP 0x0008
#define SND_NOSTOP 0x0010

BOOL sndPlaySoundW(LPCWSTR file, UINT flags);
MMRESULT waveOutGetVolume(HWAVEOUT device, LPDWORD volume);
MMRESULT waveOutSetVolume(HWAVEOUT device, DWORD volume);
