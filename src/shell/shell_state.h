// The run state and the non-local exits as the program shell uses them: the shell writes the
// run state (run/run_state.h) that every subsystem reads, and throws the stops of platform/.
#pragma once

#include "platform/stops.h"
#include "run/run_state.h"

namespace zov::shell {

using platform::Abandon_System;
using platform::Program_Stop;
using platform::Stop_Program;
using run::Emode_EA;
using run::Emode_EB;
using run::Emode_EM;
using run::Emode_EN;
using run::Emode_EP;
using run::Emode_ES;
using run::Emode_FC;
using run::Emode_GS;
using run::Run;
using run::Run_State;
using run::Set_LMD_Columns;

}  // namespace zov::shell
