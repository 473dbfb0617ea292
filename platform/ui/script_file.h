#pragma once
// A script file that answers a real program's prompts, so tests can run the program itself as a
// separate process. The file is named by $VARTO_TEST_SCRIPT; programs install it at start (the
// side-program start does) and nothing happens when the variable is unset.
//
// The file is UTF-8, one order a line, taken in order by the prompts of its kind; blank lines and
// lines starting with "#" are skipped:
//   answer <n>      the next message box gets answer n (1 OK, 2 Cancel, ... 6 Yes, 7 No)
//   input <text>    the next input box is accepted with the text (the rest of the line)
//   cancel-input    the next input box is cancelled
//   file <path>     the next file dialog chooses the path ("file" alone cancels)
//   color <#rrggbb> the next colour dialog chooses the colour
//   cancel-color    the next colour dialog is cancelled
//   type <control> <text>  types the text into the control of that name (key presses, one per
//                   character), once such a control is shown and enabled
//   click <control> clicks the control of that name, once it is shown and enabled
//   items <control> writes the items of the list or combo box of that name to the transcript,
//                   once it is shown and enabled: one text, the items joined by line ends
// The orders "type", "click" and "items" run one after the other, in their own order, as the controls they
// name appear (looked for every 50 ms, in the active modal window first); the prompts' orders are
// taken as the prompts come. A masked text box's typing is written "(masked)" to the transcript.
// A message box with nothing scripted for it gets its default button, an input box, file dialog
// or colour dialog is cancelled. Every prompt is written to the transcript "<script file>.log" as it is answered,
// one line each: the kind ("message", "input", "file", "color", "type", "click", "items"), a tab, the answer, a tab and the prompt's
// text with line ends written as "\n".

#include <QString>

namespace platform::ui {

inline constexpr char kTestScriptVariable[] = "VARTO_TEST_SCRIPT";

// Installs the answerer of the script file named by the environment; false when none is named.
// A named file that cannot be read answers like an empty script.
bool installScriptFileFromEnvironment();

// The transcript of a script file, for the test that wrote it.
QString scriptTranscriptPath(const QString &scriptPath);

}  // namespace platform::ui
