pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quillbrook

// Six boxes of one character each over a single input, so that a pasted code fills them all.
// The context menu offers paste only.
Item {
    id: boxes
    property alias text: input.text
    property string accessibleName
    readonly property int length: 6
    implicitWidth: row.implicitWidth
    implicitHeight: 56
    activeFocusOnTab: true
    onActiveFocusChanged: if (activeFocus) input.forceActiveFocus()

    TextInput {
        id: input
        objectName: "codeInput"
        anchors.fill: parent
        opacity: 0
        maximumLength: boxes.length
        inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase | Qt.ImhPreferNumbers
        cursorVisible: false
        Accessible.role: Accessible.EditableText
        Accessible.name: boxes.accessibleName
        Accessible.description: qsTr("Verification code, %1 characters").arg(boxes.length)
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        Repeater {
            model: boxes.length
            Rectangle {
                id: box
                required property int index
                width: 44; height: 52; radius: 6
                color: Theme.surface
                border.width: input.activeFocus && box.index === Math.min(input.text.length, boxes.length - 1) ? 2 : 1
                border.color: border.width === 2 ? Theme.primary : Theme.outline
                Accessible.ignored: true
                Text {
                    anchors.centerIn: parent
                    text: input.text.charAt(box.index)
                    color: Theme.onSurface
                    font.pixelSize: 22
                }
            }
        }
    }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: (mouse) => {
            input.forceActiveFocus()
            if (mouse.button === Qt.RightButton)
                menu.popup()
        }
    }
    Menu {
        id: menu
        MenuItem { text: qsTr("Paste"); onTriggered: input.paste() }
    }
}
