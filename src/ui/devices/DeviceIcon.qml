import QtQuick
import Quillbrook

// The mark of a device's platform, drawn from shapes: "android" a phone, "ios" an iPhone with
// its notch, "desktop" a desk, "monitor" a desktop monitor, "generic" a device with a question mark.
Item {
    id: icon
    property string kind: "monitor"
    width: 40; height: 40
    readonly property color ink: Theme.onSecondaryContainer
    Accessible.role: Accessible.Graphic
    Accessible.name: kind === "android" ? qsTr("Android phone") : kind === "ios" ? qsTr("iPhone")
                   : kind === "desktop" ? qsTr("Desk") : kind === "monitor" ? qsTr("Desktop monitor") : qsTr("Device")

    // Phones.
    Rectangle {
        visible: icon.kind === "android" || icon.kind === "ios"
        anchors.centerIn: parent
        width: 20; height: 34; radius: icon.kind === "ios" ? 6 : 3
        color: "transparent"; border.width: 3; border.color: icon.ink
        Rectangle { // the Android home bar, the iPhone notch
            anchors.horizontalCenter: parent.horizontalCenter
            y: icon.kind === "ios" ? 3 : parent.height - 7
            width: icon.kind === "ios" ? 8 : 6; height: icon.kind === "ios" ? 3 : 2; radius: 1
            color: icon.ink
        }
    }
    // A desk: top and two legs.
    Rectangle { visible: icon.kind === "desktop"; x: 2; y: 12; width: 36; height: 5; radius: 1; color: icon.ink }
    Rectangle { visible: icon.kind === "desktop"; x: 5; y: 17; width: 4; height: 16; color: icon.ink }
    Rectangle { visible: icon.kind === "desktop"; x: 31; y: 17; width: 4; height: 16; color: icon.ink }
    // A monitor on its stand.
    Rectangle {
        visible: icon.kind === "monitor" || icon.kind === "generic"
        x: 3; y: 5; width: 34; height: 23; radius: 2
        color: "transparent"; border.width: 3; border.color: icon.ink
        Text {
            visible: icon.kind === "generic"
            anchors.centerIn: parent
            text: "?"; color: icon.ink; font.bold: true; font.pixelSize: 14
        }
    }
    Rectangle { visible: icon.kind === "monitor" || icon.kind === "generic"; x: 17; y: 28; width: 6; height: 5; color: icon.ink }
    Rectangle { visible: icon.kind === "monitor" || icon.kind === "generic"; x: 11; y: 33; width: 18; height: 3; radius: 1; color: icon.ink }
}
