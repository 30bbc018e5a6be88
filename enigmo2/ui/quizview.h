// What the quiz window shows: one entry per control of the window, as the
// presenter leaves it after each operation. The window copies it onto its
// widgets; user edits (answer box, delay box, scroll bar, file list) are
// handed back to the presenter before it is asked to act.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace enigmo {

struct ControlState {
    bool visible = true;
    std::string text;
};

// The picture area shows a message printed in its own font, a picture file,
// or nothing.
struct PictureContent {
    enum class Kind { Empty, Message, Picture };
    Kind kind = Kind::Empty;
    std::string message;         // Kind::Message
    std::filesystem::path image; // Kind::Picture; may name a file that cannot be loaded

    bool operator==(const PictureContent &) const = default;
};

// A choice of a multiple-choice question, as its button shows it.
struct ChoiceButton {
    std::string text;
    bool struck = false; // a wrong choice: struck through and disabled
    bool enabled = true;

    bool operator==(const ChoiceButton &) const = default;
};

struct QuizView {
    ControlState Comfichier{true, "Fichier..."};
    ControlState Comaide{true, "Aide..."};
    ControlState Picture1{true, ""};
    PictureContent picture;
    ControlState Comoptions{true, "Délai ..."};
    ControlState cadoptions{false, "Délai... (sec.)"};
    ControlState Texbar{true, "30"};
    int HScroll1 = 30;
    ControlState cadfichier{false, "Choisir un questionnaire..."};
    std::vector<std::string> Fichier1; // file names of the list
    int Fichier1Index = -1;            // selected entry, -1 for none
    ControlState cadaide{false, "Aide :"};
    ControlState Texaide{true, ""};
    ControlState etquestion{false, "Question..."};
    ControlState etscore{true, "0"};
    ControlState Texreponse{false, "Ta Réponse ..."};
    // The buttons of a multiple-choice question, in the order shown, in place of the answer box.
    bool choicesVisible = false;
    std::vector<ChoiceButton> choices;
    ControlState etsec{true, "0"};
    ControlState etcetait{false, "C'était ..."};
    ControlState eterreur{false, "EXACT !"};
    ControlState Comsuite{false, "Suite..."};
    ControlState Comfin{false, "Fin"};
    ControlState Comvalrep{false, "Valide"};
    ControlState Labeletat{true, "0"};
    bool minchrono = false; // the countdown runs
    unsigned countdownStarts =
        0; // grows each time the countdown is (re)started, so a window restarts its timer
};

} // namespace enigmo
