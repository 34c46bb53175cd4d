import QtQuick
import QtQuick.Controls

// A row, card or tile the student can reach with Tab and press with Enter as well as Space (a
// plain ItemDelegate takes no keyboard focus); the window's FocusRing shows the focus.
ItemDelegate {
    id: delegate
    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: delegate.clicked()
    Keys.onEnterPressed: delegate.clicked()
}
