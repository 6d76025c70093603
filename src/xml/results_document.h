// The document of one calculation in the results file, in two parts around the sections of
// the decay chains and the comparison with data:
//   Write_Calculation_Document  head, title, prompt results and the control block;
//   Finish_Calculation_Document comments, closing tags and, when the energy point has a file
//                               of external yields, the head of the <External> element.
#pragma once

namespace zov::xml {

void Write_Calculation_Document();

// Returns true when an <External> element has been opened: the decay steps on the external
// yields follow, then Write_External_End (xml/document_end.h).
bool Finish_Calculation_Document();

}  // namespace zov::xml
