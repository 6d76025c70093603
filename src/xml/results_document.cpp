/*
 * Fixes the order of the elements in the results file by calling their writers in turn. The
 * control block comes after the result sections because these set values it may read, such as the
 * TKE means.
 */
#include "xml/results_document.h"

#include "events/setup_state.h"
#include "xml/document_end.h"
#include "xml/document_head.h"
#include "xml/fragment_yields.h"
#include "xml/gammas_neutrons.h"
#include "xml/spins_energies.h"

namespace zov::xml {

void Write_Calculation_Document() {
    Write_Head_And_Title(events::Frame.I_Event);
    Write_Prompt_Opening();
    Write_Fragment_Yields(events::Setup.Yield_Mode_sel);
    Write_Gammas_Neutrons({events::Frame.N_pre_n_max, events::Frame.N_pre_p_max});
    Write_Spins_Energies(events::Setup.N_fis);
    Write_Control_Block();
}

bool Finish_Calculation_Document() {
    Write_Document_End();
    if (!Read_External_Yields()) return false;
    Write_External_Head();
    return true;
}

}  // namespace zov::xml
