#include "compare/fit_pass.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "analyzers/analyzer_arrays.h"
#include "compare/comparison_pass.h"
#include "compare/display_pass.h"
#include "decay/decay_table.h"
#include "events/setup_state.h"
#include "output/chi_square.h"
#include "output/display_state.h"
#include "platform/clock.h"
#include "platform/command.h"
#include "platform/files.h"
#include "run/run_state.h"
#include "support/line_writer.h"
#include "support/numerics.h"
#include "support/table_reader.h"
#include "xml/results_state.h"

namespace zov::compare {

namespace {

using support::Line;

bool Graph_Output() {
    return output::Display.Grf_On == 1;
}

void Log(std::string_view text) {
    platform::File_Line(Fit.Fnum_Fitlog, text);
}

// A value of a 1-dimensional analyzer, 0 outside its bounds.
double At(const support::Bounded_array<double>& a, int64_t i) {
    return a.In_Bounds(i) ? a(i) : 0.0;
}

// An array set read afresh from its start: Imin, Imax, then the values at Imin, Imin + Step,
// ... up to Imax and as many uncertainties; the reader stays inside the set.
struct Array_Set {
    int64_t Imin = 0;
    int64_t Imax = -1;
    int64_t Step = 1;
    std::vector<float> Y, dY;
    int64_t Index(size_t k) const { return Imin + static_cast<int64_t>(k) * Step; }
};

Array_Set Read_Array_Set(const std::string& name, int64_t step) {
    Array_Set s;
    s.Step = step;
    support::Data_Reader.Restore(name);
    s.Imin = support::Data_Reader.Read_Int();
    s.Imax = support::Data_Reader.Read_Int();
    const int64_t n = s.Imax >= s.Imin ? (s.Imax - s.Imin) / step + 1 : 0;
    s.Y.resize(static_cast<size_t>(n));
    s.dY.resize(static_cast<size_t>(n));
    for (float& y : s.Y) y = support::Data_Reader.Read_Single();
    for (float& d : s.dY) d = support::Data_Reader.Read_Single();
    return s;
}

// With graph output: the graph file of the pass gives way to the term's own file, which gets
// the points of the set with the calculated values.
void Write_Term_Graph(Term_Graph kind, const Array_Set& s, const support::Bounded_array<double>& calculated) {
    if (!Graph_Output()) return;
    Open_Term_Graph_File(kind);
    for (size_t k = 0; k < s.Y.size(); ++k) {
        const int64_t i = s.Index(k);
        Term_Graph_Line(i, s.Y[k], s.dY[k], At(calculated, i));
    }
}

// One point of an array term: ((Y - calculated) / dY)^2 in double precision.
double Point_Term(float Y, double calculated, float dY) {
    const double q = (static_cast<double>(Y) - calculated) / static_cast<double>(dY);
    return q * q;
}

// The fit-log word of a data source in APOST lines.
std::string_view Source_Word(int64_t source) {
    switch (source) {
        case Source_ENDF:
            return "ENDF";
        case Source_JEFF311:
            return "JEFF 3.1.1";
        case Source_JEFF33:
            return "JEFF 3.3";
        case Source_LOH:
            return "LOHENGRIN";
        default:
            return "";
    }
}

// A term's share of the total as it is written and added: the chi-square times the weight,
// or divided by 10 or 100 for the weights 0.1 and 0.01, rounded to single precision; a NaN
// loses its sign bit so that it is written "nan".
float Weighted(double chi, double weight) {
    const double value = weight >= 1.0 ? chi * weight : chi / std::nearbyint(1.0 / weight);
    const float v = static_cast<float>(value);
    return std::isnan(v) ? std::copysign(v, 1.0f) : v;
}

// The text after the value that shows the weight of a term.
std::string_view Weight_Note(double weight) {
    if (weight == 100.0) return " ( / 100)";
    if (weight == 10.0) return "(/10)";
    if (weight == 0.1) return "(*10)";
    if (weight == 0.01) return " ( * 100)";
    return "";
}

// The fit-log line of a term up to and including "): ".
std::string Line_Head(const Comparison_Block& block, const Fit_Term& term) {
    const std::string& name = term.Log_Name;
    const std::string& key = term.Key;
    if (key == "APOST") {
        // The JEFF-3.3 term of PU239T writes its source without the blank.
        const bool pu239t_jeff = block.Label == "PU239T" && term.Source == Source_JEFF33;
        return name + " (APOST," + std::string(pu239t_jeff ? "JEFF3.3" : Source_Word(term.Source)) + "): ";
    }
    if (key == "NUBAR") return name + " (NUBAR): ";
    if (key == "TKEPRE") return name + " (TKEpre): ";
    if (key == "TKEPOST") return name + " (TKEpost): ";
    if (key == "NUDEL") return name + " (nudel): ";
    if (key == "ZEO") return name + (block.Label == "TH229T" ? " (Zeo,LOHENGRIN): " : " (Zeo, Lohengrin): ");
    if (key == "APRE") {
        // The set label is "Apre(" author ")".
        const std::string& label = term.Set_Label;
        const size_t open = label.find('(');
        const std::string author =
            open == std::string::npos ? label : label.substr(open + 1, label.size() - open - 2);
        return name + " (Apre," + author + "): ";
    }
    if (key == "ZEMFRS" || key == "EMFRS") return name + " (Zyield): ";
    if (key == "ZPOST") return name + " (Zyield, Lohengrin): ";
    if (key == "ZVSAPOST") return name + " (ZvsApost): ";
    return name + " (Modes): ";
}

// A term's share of the total (Weighted), added to the fit total of the iteration.
float Enter(double chi, double weight) {
    const float value = Weighted(chi, weight);
    run::Run.Chisqr_Fit_present = run::Run.Chisqr_Fit_present + static_cast<double>(value);
    return value;
}

// The term line up to its value and the weight note.
Line Term_Line(const std::string& head, float value, double weight) {
    Line l(head + "Chisqr = ");
    l << value << Weight_Note(weight);
    return l;
}

// The set a term compares: its own, or for an APOST term without one the set of the block's
// one standard comparison.
std::string Term_Set(const Comparison_Block& block, const Fit_Term& term) {
    if (!term.Set_Name.empty() || block.Sets.empty()) return term.Set_Name;
    return block.Sets.front().Name;
}

// ---------------------------------------------------------------- the kinds of terms

// A term that names its set compares that set (and plots it into the graph file when the
// block has several sets); a term without one takes Chi_1 of the block's one standard
// comparison, which has just run.
void Apost_Term(const Comparison_Block& block, const Fit_Term& term, const std::string& head) {
    if (!term.Set_Name.empty()) {
        if (block.Sets.size() > 1 && Graph_Output() && Hooks.Plot_Data_Set) {
            support::Data_Reader.Restore(term.Set_Name);
            Hooks.Plot_Data_Set(term.System_Label, term.Set_Label, 0, 1);
        }
        support::Data_Reader.Restore(term.Set_Name);
        output::ChiSqr_vs_Data(Cmp.Chi_1, Cmp.Chi_3);
    }
    Log(Term_Line(head, Enter(Cmp.Chi_1, term.Weight), term.Weight).str());
}

void Scalar_Term(const Fit_Term& term, const std::string& head) {
    support::Data_Reader.Restore(term.Set_Name);
    const float v = support::Data_Reader.Read_Single();
    const float d = support::Data_Reader.Read_Single();
    if (d == 0.0f) {
        // A value without uncertainty is no measurement: it would make the total infinite.
        Log(head + "no data (uncertainty 0), term left out.");
        return;
    }
    const std::string& key = term.Key;
    double q = 0.0;
    if (key == "NUBAR") q = xml::Results.Nubar;
    if (key == "TKEPRE") q = xml::Results.TKE_pre_mean;
    if (key == "TKEPOST") q = xml::Results.TKE_post_mean;
    if (key == "NUDEL") q = 0.01f * decay::Decay.Nu_delayed;
    if (key == "ZEO") q = xml::Results.Zeo;
    const double r = (q - static_cast<double>(v)) / static_cast<double>(d);
    Fit.Chi_Sum = r * r;
    Line l = Term_Line(head, Enter(Fit.Chi_Sum, term.Weight), term.Weight);
    l.Zone() << "exp:";
    if (key == "NUDEL") {
        l << 100.0f * v;
        l.Zone() << "ZOV:" << decay::Decay.Nu_delayed;
    } else if (key == "ZEO") {
        l << v;
        l.Zone() << "ZOV:" << xml::Results.Zeo;
    } else {
        l << v;
        l.Zone() << "ZOV:" << q;
    }
    Log(l.str());
}

void Apre_Term(const Comparison_Block& block, const Fit_Term& term, const std::string& head) {
    if (Graph_Output() && Hooks.Plot_Data_Set) {
        support::Data_Reader.Restore(term.Set_Name);
        Hooks.Plot_Data_Set(block.Label, term.Set_Label, 1, term.Step);
    }
    Array_Set s = Read_Array_Set(term.Set_Name, term.Step);
    for (float& d : s.dY) d = support::Max_S(d, 0.2f);
    Fit.Chi_Sum = 0.0;
    for (size_t k = 0; k < s.Y.size(); ++k) {
        Fit.Chi_Sum = Fit.Chi_Sum + Point_Term(s.Y[k], At(analyzers::Arr.APRE, s.Index(k)), s.dY[k]);
    }
    Write_Term_Graph(Term_Graph::Apre, s, analyzers::Arr.APRE);
    Log(Term_Line(head, Enter(Fit.Chi_Sum, term.Weight), term.Weight).str());
}

void Element_Em_Term(const Fit_Term& term, const std::string& head) {
    const Array_Set s = Read_Array_Set(term.Set_Name, 1);
    Fit.Chi_Sum = 0.0;
    for (size_t k = 0; k < s.Y.size(); ++k) {
        Fit.Chi_Sum = Fit.Chi_Sum + Point_Term(s.Y[k], At(analyzers::Arr.ZPOST, s.Index(k)), s.dY[k]);
    }
    Write_Term_Graph(Term_Graph::Zpost, s, analyzers::Arr.ZPOST);
    Log(Term_Line(head, Enter(Fit.Chi_Sum, term.Weight), term.Weight).str());
}

bool Tables_On() {
    return Fit.Chi_Print > 1;
}

// The light-group element yields, both end points of the set left out.
void Zpost_Term(const Fit_Term& term, const std::string& head) {
    const Array_Set s = Read_Array_Set(term.Set_Name, 1);
    if (Tables_On()) {
        Line l(" Z");
        l << "  Yield(exp)  d_exp";
        l.Zone() << " Yield(ZOV)";
        l.Zone() << " Chisqr";
        Log(l.str());
    }
    Fit.Chi_Sum = 0.0;
    for (size_t k = 1; k + 1 < s.Y.size(); ++k) {
        const int64_t Z = s.Index(k);
        const double calculated = At(analyzers::Arr.ZPOST, Z);
        const double point = Point_Term(s.Y[k], calculated, s.dY[k]);
        Fit.Chi_Sum = Fit.Chi_Sum + point;
        if (Tables_On()) {
            Line l;
            l << Z << s.Y[k];
            l.Zone() << s.dY[k];
            l.Zone() << static_cast<float>(calculated);
            l.Zone() << static_cast<float>(point);
            Log(l.str());
        }
    }
    Log(Term_Line(head, Enter(Fit.Chi_Sum, term.Weight), term.Weight).str());
}

// The mean element number per post-neutron mass: the charge polarisation plus the charge of
// the unchanged charge density, Z_CN A / A_CN (the product an integer, divided in double).
void Zvsapost_Term(const Fit_Term& term, const std::string& head) {
    const Array_Set s = Read_Array_Set(term.Set_Name, 1);
    if (Tables_On()) {
        Line l(" A");
        l << "  <Z>exp ";
        l.Zone() << " d_exp";
        l.Zone() << " <Z>ZOV";
        l.Zone();
        l.Zone() << " Chisqr";
        Log(l.str());
    }
    Fit.Chi_Sum = 0.0;
    for (size_t k = 0; k < s.Y.size(); ++k) {
        const int64_t A = s.Index(k);
        const double calculated = At(analyzers::Arr.Zpolarpost, A) +
                                  static_cast<double>(run::Run.Z_CN * A) / static_cast<double>(run::Run.A_CN);
        const double point = Point_Term(s.Y[k], calculated, s.dY[k]);
        Fit.Chi_Sum = Fit.Chi_Sum + point;
        if (Tables_On()) {
            Line l;
            l << A << s.Y[k];
            l.Zone() << s.dY[k];
            l.Zone() << calculated;
            l.Zone() << static_cast<float>(point);
            Log(l.str());
        }
    }
    Log(Term_Line(head, Enter(Fit.Chi_Sum, term.Weight), term.Weight).str());
}

// The weight of fission channel k (0 super-long, 1..5 standard), as the channel set-up left
// it: for a multi-chance calculation the weights of its last excitation-energy bin.
float Channel_Weight(int64_t k) {
    return (k >= 0 && k <= 5) ? events::Setup.*events::Yield_Mode[k] : 0.0f;
}

void Modes_Term(const Comparison_Block& block, const Fit_Term& term, const std::string& head) {
    const Array_Set s = Read_Array_Set(term.Set_Name, 1);
    if (Tables_On()) {
        Line l("Mode");
        l.Zone() << (block.Label == "PU240S" ? " Yield_exp" : "Yield_exp ");
        l.Zone() << "d_Yield_exp";
        l.Zone() << "Yield_ZOV";
        l.Zone() << "Chisqr";
        Log(l.str());
    }
    Fit.Chi_Sum = 0.0;
    for (size_t k = 0; k < s.Y.size(); ++k) {
        const int64_t channel = s.Index(k);
        const float weight = Channel_Weight(channel);
        const double point = Point_Term(s.Y[k], weight, s.dY[k]);
        Fit.Chi_Sum = Fit.Chi_Sum + point;
        Line l;
        l << channel;
        l.Zone() << s.Y[k];
        l.Zone() << s.dY[k];
        l.Zone() << weight;
        l.Zone() << static_cast<float>(point);
        Log(l.str());
    }
    Log(Term_Line(head, Enter(Fit.Chi_Sum, term.Weight), term.Weight).str());
}

// The head of the fit log at the first calculation of a fit iteration.
void Write_Log_Head() {
    run::Run_State& Run = run::Run;
    const std::string stars = "'********************************************";
    const std::string time = platform::Local_Date_Time_Of(Run.Output_Time);
    Log(" ");
    if (Run.I_Fit_Set == 1) {
        Log(stars);
        Log("' Calculation started on " + time);
        Log(stars);
        if (Run.Chisqr_Fit_min != 1e10f) {
            Log((Line("Start value of Chisqr_Fit_min: ") << Run.Chisqr_Fit_min).str());
            Log("from Fitpar.dat (best value of previous fit).");
        }
    }
    if (Run.I_Fit_Set == 2 && Run.Chisqr_Fit_min == 1e10f) {
        // The first iteration gave no improvement; its total becomes the start value only when
        // it can be improved on: a total of 0 or one that is not finite would block every
        // later iteration.
        const float first = static_cast<float>(Run.Chisqr_Fit_present);
        if (std::isfinite(first) && first > 0.0f) {
            Run.Chisqr_Fit_min = first;
            Log((Line("Start value of Chisqr_Fit_min: ") << Run.Chisqr_Fit_min).str());
            Log("from first calculation of present fit.");
        }
    }
    Log((Line("New set of fit parameters #") << Run.I_Fit_Set << ", D_Par_Fac = " << Run.D_Par_Fac).str());
    Log(time);
}

}  // namespace

void Reset_Fit_Cycle() {
    Fit = Fit_State{};
}

void Fit_Log_Open() {
    Fit.Fnum_Fitlog = platform::File_Free_Number();
    platform::File_Open(Fit.Fnum_Fitlog, "tmp/Fitlog" + support::Text_Of(run::Run.I_thread) + ".dat",
                        platform::File_Mode::Append);
    if (!run::Run.Fit_First) return;
    Write_Log_Head();
    run::Run.Fit_First = false;
    run::Run.Chisqr_Fit_present = 0.0;
}

void Fit_Term_Step(const Comparison_Block& block, const Fit_Term& term) {
    const std::string head = Line_Head(block, term);
    const std::string set = Term_Set(block, term);
    if (set.empty() || !support::Table_Exists(set)) {
        Log(head + "no data set in this build, term left out.");
        return;
    }
    const std::string& key = term.Key;
    if (key == "APOST") {
        Apost_Term(block, term, head);
    } else if (key == "APRE") {
        Apre_Term(block, term, head);
    } else if (key == "ZEMFRS" || key == "EMFRS") {
        Element_Em_Term(term, head);
    } else if (key == "ZPOST") {
        Zpost_Term(term, head);
    } else if (key == "ZVSAPOST") {
        Zvsapost_Term(term, head);
    } else if (key == "MODES") {
        Modes_Term(block, term, head);
    } else {
        Scalar_Term(term, head);
    }
}

void Fit_Pass_End() {
    // The command's exit status is not used: a machine without the tool keeps LF line ends.
    if (Graph_Output()) platform::Run_Command("cd GRAF/ && todos *");
    platform::File_Close(Fit.Fnum_Fitlog);
    Fit.Fnum_Fitlog = 0;
}

void Install_Fit_Hooks() {
    Hooks.Fit_Log_Open = Fit_Log_Open;
    Hooks.Fit_Term_Step = Fit_Term_Step;
    Hooks.Fit_Log_Close = Fit_Pass_End;
}

void Fit_Pass() {
    Install_Fit_Hooks();
    Cmp.XML_Chi_Pass = 0;
    Comparison_Pass();
}

}  // namespace zov::compare
