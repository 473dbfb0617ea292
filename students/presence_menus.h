#pragma once
// The card's commands of presences, absences and the express charge: the items of the lesson
// menus and of the student menu, connected to their commands with the rights check of each.

namespace varto {

class StudentsForm;

void PresenceMenusConnect(StudentsForm *form);

}  // namespace varto
