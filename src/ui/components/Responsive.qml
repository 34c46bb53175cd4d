import QtQuick

// Shows the mobile, tablet or desktop child by the width available to it.
Item {
    id: root
    property Component mobile
    property Component tablet
    property Component desktop
    readonly property string kind: width >= 1100 ? "desktop" : width >= 650 ? "tablet" : "mobile"

    Loader {
        anchors.fill: parent
        sourceComponent: root.kind === "desktop" ? root.desktop : root.kind === "tablet" ? root.tablet : root.mobile
    }
}
