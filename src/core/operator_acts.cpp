/*
 * Decides whether an operator act may run now and names each act for messages. Stop always passes,
 * anything behind a modal dialog is refused, and while a test runs only Jog, Setting and View
 * pass; with neither state set every act passes.
 */
#include "core/operator_acts.h"

namespace qirel {

bool MayAct(OperatorAct act, ActState state) {
    if (act == OperatorAct::Stop) return true;
    if (state.behindDialog) return false;
    if (!state.testRuns) return true;
    switch (act) {
        case OperatorAct::Jog:
        case OperatorAct::Setting:
        case OperatorAct::View:
            return true;
        // Stop has already returned above; listing every act here keeps the switch complete, and
        // those acts reach the refusal below.
        case OperatorAct::Stop:
        case OperatorAct::Start:
        case OperatorAct::Return:
        case OperatorAct::Command:
        case OperatorAct::GraphPicture:
            break;
    }
    return false;
}

std::string_view OperatorActName(OperatorAct act) {
    switch (act) {
        case OperatorAct::Stop: return "Stop";
        case OperatorAct::Jog: return "Jog";
        case OperatorAct::Start: return "Start";
        case OperatorAct::Return: return "Return";
        case OperatorAct::Command: return "Command";
        case OperatorAct::GraphPicture: return "GraphPicture";
        case OperatorAct::Setting: return "Setting";
        case OperatorAct::View: return "View";
    }
    return "?";
}

}  // namespace qirel
