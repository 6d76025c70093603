// The per-event lists, the redraw warnings and the order of the stages of one event.
#include <string>

#include "events/event_helpers.h"
#include "events/event_stages.h"
#include "events/event_state.h"
#include "platform/console.h"
#include "platform/stops.h"

namespace zov::events {

namespace {

// Allocates indices 0 to hi, although the event loops start at 1; a failed allocation stops the
// program, so the stages can index the lists without testing for storage.
void Make(support::Bounded_array<float>& a, int64_t hi) {
    if (!a.Redim({0, hi})) platform::Stop_Program(1, "<E> No storage for the lists of the fission events.");
}

}  // namespace

void Make_Event_Lists() {
    Event_Lists& L = Lists;
    for (auto* a :
         {&L.En_hot_light, &L.En_hot_heavy, &L.Tn_emit, &L.En_cm_light, &L.En_cm_heavy, &L.Vn_cm_light,
          &L.Vn_cm_heavy, &L.Vfrag_emit_light, &L.Vfrag_emit_heavy, &L.Vn_long_light, &L.Vn_long_heavy,
          &L.Vn_trans_light, &L.Vn_trans_heavy, &L.En_lab_light, &L.En_lab_heavy, &L.Cos_lab_light,
          &L.Cos_lab_heavy, &L.Phi_lab_light, &L.Phi_lab_heavy}) {
        // The size 50 matches the fixed loops over these lists in Hot_Fragment and
        // Fragment_Neutrons, so the two must change together.
        Make(*a, 50);
    }
    for (auto* a : {&L.Array_Egn_light, &L.Array_Egn_heavy, &L.Cos_lab_all, &L.Phi_lab_all,
                    &L.Array_Eg1_light, &L.Array_Eg1_heavy, &L.Array_Eg2_light, &L.Array_Eg2_heavy}) {
        // Cos_lab_all and Phi_lab_all hold the neutrons of both fragments, at most 2 x 50 = 100,
        // which just fits.
        Make(*a, 100);
    }
    Make(L.En_lab_all, 200);
}

void Rearm_Event_Warnings() {
    Event_Warned = Event_Warnings{};
}

void Warn_Redraw_Cap(Redraw_Loop loop) {
    bool& warned = Event_Warned.Redraw_Capped[static_cast<size_t>(loop)];
    if (warned) return;
    warned = true;
    // Indexed by the value of Redraw_Loop, so the texts must keep the order of its enumerators.
    static constexpr const char* what[] = {
        "Fragment mass",     "Deformation energy",         "Intrinsic excitation energy",
        "Collective energy", "Kinetic energy at scission", "Statistical gamma energy"};
    platform::Console_Line(std::string("<W> ") + what[static_cast<size_t>(loop)] +
                           " not drawn within its limits in 10000 tries; the nearest limit taken.");
}

// The order is fixed: the neutron stage starts from the scission fragments, and the gamma stage
// reads the post-neutron masses and the energy the evaporation left.
void One_Event() {
    Event_Fragments();
    Event_Energies();
    Event_Neutrons();
    Event_Gammas();
    Event_Record();
}

}  // namespace zov::events
