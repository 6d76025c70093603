/*
 * Assembles the closing remarks of the results file from three fixed tables of lines and sends
 * them out as one string. The first and last tables hold the opening and closing marks of the
 * block and go in on every call, so the pair stays matched whether or not the uncertainty table is
 * added between them.
 */
#include "output/comments.h"

#include <string>

#include "platform/files.h"
#include "run/run_state.h"

namespace zov::output {

namespace {

// Lines 3, 7, 17 and 22 hold one blank; line 12 ends with a blank.
const char* const Comments_Head[] = {
    "  <Comments>",
    "Further comments:",
    " ",
    "Yields are given in percent, normalized to 200%.",
    "The lowest yields from this Monte-Carlo calculation",
    "are unavoidably subject to large statistical fluctuations.",
    " ",
};

const char* const Comments_Uncertainties[] = {
    "Uncertainties and covariances or correlation coefficients,",
    "if required, are determined by calculations with perturbed",
    "parameters. They only consider the uncertainties of the",
    "description of the fission process. Uncertainties of more",
    "general ingredients, for example the description of the ",
    "level density, the gamma strength function and others that",
    "are common to all systems are not included. Therefore, the",
    "uncertainties given above are suited for comparing different",
    "systems, but they may be underestimated on an absolute scale.",
    " ",
};

const char* const Comments_Tail[] = {
    "Small shell effects in the symmetric fission channel influence",
    "the relative weight of this channel in the lighter actinides.",
    "Values different from zero were deduced for several nuclei from measured",
    "mass distributions. They are included in the code.",
    " ",
    "  </Comments>",
};

// N is deduced from the array, so a table can grow or shrink without a separate count to keep in
// step.
template <size_t N>
void Append(std::string& block, const char* const (&lines)[N]) {
    for (const char* line : lines) {
        block += line;
        block += '\n';
    }
}

}  // namespace

void Write_Comments() {
    std::string block;
    Append(block, Comments_Head);
    if (run::Run.Err_Analysis) Append(block, Comments_Uncertainties);
    Append(block, Comments_Tail);
    platform::File_Write(run::Run.Fnum_Out, block);
}

}  // namespace zov::output
