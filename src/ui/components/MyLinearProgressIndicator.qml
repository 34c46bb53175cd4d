import QtQuick
import QtQuick.Controls
import Quillbrook

// A thin indeterminate progress line that fits under an app bar: full width, on the theme's
// secondary colour.
ProgressBar {
    objectName: "linearProgress"
    height: 6
    indeterminate: true
    background: Rectangle { implicitHeight: 6; color: Theme.secondary }
    Accessible.name: qsTr("Loading")
}
