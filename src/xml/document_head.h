// The start of a calculation's document in the results file: the declaration and root tags,
// the <Title> element, and the opening of <Prompt_results> with <P_fission> and
// <Multi_chance>.
//
// The title states the date (it sets run::Run.Output_Time), the events, the nucleus and its
// energy (the incident energy as entered for EN, EP and EA), the isomer, the parameters that
// differ from the global ones (with the cleaned lines of MyParameters.dat) and the notes on
// the fission chances. <Multi_chance> sets the extent of the chance table, Chance_n_max,
// Chance_p_max and Chance_bin_max (entrance::Chances), which the analyzer dumps read.
#pragma once

#include <cstdint>

namespace zov::xml {

// Declaration and root tags, and <Title>. `I_Event`: the events the calculation generated.
void Write_Head_And_Title(int64_t I_Event);

// "  <Prompt_results>", <P_fission>, <Multi_chance> and <Fission_channels>: the channel yields
// of the last bin set up (events::Setup) when the calculation has no multi-chance emission and
// an option up to EN, otherwise the shares of the sampled events (events::Frame).
void Write_Prompt_Opening();

}  // namespace zov::xml
