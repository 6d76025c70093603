// The end of a calculation's document in the results file and the externally given yields.
//
// The control block follows <Prompt_results>.
// After the sections of the decay chains and the comparison with data: the comments block,
// then the closing tags (" </ZOV1>" for the first system of a pair, " </ZOV2>" and "</ZOV>" for
// the second, "</ZOV>" otherwise). Then, when the folder "External" holds a file named after
// the energy point (External/<point>.dat: comment lines beginning with "'", then lines of Z, A
// and the post-neutron yield in percent), its yields replace the calculated post-neutron
// nuclide yields NZPOST and an <External> element follows the closing tags, in which the
// decay cumulation runs once more on them.
//
// The external file is checked whole before NZPOST is touched: after the comment lines, every
// line that is not blank holds exactly three blank- or tab-separated fields, integers Z and A
// with 1 <= Z <= 120 and Z <= A <= 350 and a finite yield >= 0; the first data line must be
// there. The first line that breaks this is reported ("<E> Format error in " and the line),
// no <External> is written, NZPOST stays as it is, and the calculation goes on.
#pragma once

namespace zov::xml {

// The <Control> block: the 57 channel quantities of the last excitation-energy bin the
// calculation set up (events::Setup), the current Delta_S0 and the global even-odd ratio of
// the element yields.
void Write_Control_Block();

// Comments block and closing tags of the document (run::Run.Fnum_Out).
void Write_Document_End();

// Looks for External/<Run_Name_E>.dat. Returns true when a well-formed file was found: its
// yields then replace NZPOST (every element within the current bounds set to 0, each triple
// added with Add_NZPOST, a nuclide given twice adds up), with the console lines of the reading.
bool Read_External_Yields();

// Head and end tag of the <External> element; the decay steps run between them.
void Write_External_Head();
void Write_External_End();

}  // namespace zov::xml
