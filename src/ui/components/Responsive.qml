import QtQuick
import Quillbrook

// Shows the mobile, tablet or desktop child by the width available to it.
Item {
    id: root
    property Component mobile
    property Component tablet
    property Component desktop
    readonly property int kind: Breakpoints.kindFor(width)

    Loader {
        anchors.fill: parent
        sourceComponent: root.kind === Breakpoints.Desktop ? root.desktop
                       : root.kind === Breakpoints.Tablet ? root.tablet : root.mobile
    }
}
