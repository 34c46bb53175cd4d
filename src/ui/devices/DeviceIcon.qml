import QtQuick
import Quillbrook

// The mark of a device's platform, drawn from shapes: Android a phone, Ios an iPhone with its
// notch, Desktop a desk, Monitor a desktop monitor, Generic a device with a question mark.
Item {
    id: icon
    property int kind: DeviceIconKind.Monitor
    width: 40; height: 40
    readonly property color ink: Theme.onSecondaryContainer
    Accessible.role: Accessible.Graphic
    Accessible.name: {
        switch (icon.kind) {
        case DeviceIconKind.Android: return qsTr("Android phone")
        case DeviceIconKind.Ios: return qsTr("iPhone")
        case DeviceIconKind.Desktop: return qsTr("Desk")
        case DeviceIconKind.Monitor: return qsTr("Desktop monitor")
        default: return qsTr("Device")
        }
    }
    readonly property bool phone: kind === DeviceIconKind.Android || kind === DeviceIconKind.Ios
    readonly property bool iphone: kind === DeviceIconKind.Ios
    readonly property bool desk: kind === DeviceIconKind.Desktop
    readonly property bool monitor: kind === DeviceIconKind.Monitor || kind === DeviceIconKind.Generic

    // Phones.
    Rectangle {
        visible: icon.phone
        anchors.centerIn: parent
        width: 20; height: 34; radius: icon.iphone ? 6 : 3
        color: "transparent"; border.width: 3; border.color: icon.ink
        Rectangle { // the Android home bar, the iPhone notch
            anchors.horizontalCenter: parent.horizontalCenter
            y: icon.iphone ? 3 : parent.height - 7
            width: icon.iphone ? 8 : 6; height: icon.iphone ? 3 : 2; radius: 1
            color: icon.ink
        }
    }
    // A desk: top and two legs.
    Rectangle { visible: icon.desk; x: 2; y: 12; width: 36; height: 5; radius: 1; color: icon.ink }
    Rectangle { visible: icon.desk; x: 5; y: 17; width: 4; height: 16; color: icon.ink }
    Rectangle { visible: icon.desk; x: 31; y: 17; width: 4; height: 16; color: icon.ink }
    // A monitor on its stand.
    Rectangle {
        visible: icon.monitor
        x: 3; y: 5; width: 34; height: 23; radius: 2
        color: "transparent"; border.width: 3; border.color: icon.ink
        Text {
            visible: icon.kind === DeviceIconKind.Generic
            anchors.centerIn: parent
            text: "?"; color: icon.ink; font.bold: true; font.pixelSize: 14
        }
    }
    Rectangle { visible: icon.monitor; x: 17; y: 28; width: 6; height: 5; color: icon.ink }
    Rectangle { visible: icon.monitor; x: 11; y: 33; width: 18; height: 3; radius: 1; color: icon.ink }
}
