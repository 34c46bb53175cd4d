pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quillbrook

// Six boxes of one character each, each an input of its own that a screen reader announces as
// "Digit N of 6". A typed character moves on to the next box, Backspace in an empty box goes back,
// and a pasted code fills the boxes from the one it is pasted into. The context menu offers paste
// only.
FocusScope {
    id: boxes
    // The code as typed, at most six characters; setting it fills the boxes.
    property string text
    property string accessibleDescription
    readonly property int length: 6
    property int lastFocused: 0 // the box that "Paste" pastes into
    implicitWidth: row.implicitWidth
    implicitHeight: 56

    onTextChanged: showText()

    function box(index: int): TextInput {
        return repeater.itemAt(index) as TextInput
    }
    function showText() {
        for (let i = 0; i < repeater.count; ++i) {
            const input = box(i)
            if (input && input.text !== boxes.text.charAt(i))
                input.text = boxes.text.charAt(i)
        }
    }
    // Box `index` now holds `typed`: those characters replace the code from that box on (a box
    // past the end of the code adds to its end); an emptied box takes its character out.
    function edit(index: int, typed: string) {
        const at = Math.min(index, boxes.text.length)
        boxes.text = (boxes.text.slice(0, at) + typed + boxes.text.slice(at + Math.max(typed.length, 1)))
                         .slice(0, boxes.length)
        showText()
        box(Math.min(at + typed.length, boxes.length - 1)).forceActiveFocus()
    }
    function backspaceInEmptyBox(index: int) {
        const at = Math.min(index, boxes.text.length) - 1
        if (at < 0)
            return
        boxes.text = boxes.text.slice(0, at) + boxes.text.slice(at + 1)
        box(at).forceActiveFocus()
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        Repeater {
            id: repeater
            model: boxes.length
            onItemAdded: boxes.showText()
            TextInput {
                id: input
                required property int index
                objectName: "codeBox" + index
                width: 44; height: 52
                horizontalAlignment: TextInput.AlignHCenter
                verticalAlignment: TextInput.AlignVCenter
                color: Theme.onSurface
                selectionColor: "transparent"
                selectedTextColor: Theme.onSurface
                font.pixelSize: 22
                focus: index === 0
                activeFocusOnTab: true
                inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase | Qt.ImhPreferNumbers
                // A focused box is replaced by what is typed into it.
                onActiveFocusChanged: if (activeFocus) { boxes.lastFocused = index; selectAll() }
                onTextChanged: if (text !== boxes.text.charAt(index)) boxes.edit(index, text)
                Keys.onPressed: (event) => {
                    if (event.key === Qt.Key_Backspace && input.text === "") {
                        boxes.backspaceInEmptyBox(input.index)
                        event.accepted = true
                    }
                }
                Accessible.role: Accessible.EditableText
                Accessible.name: qsTr("Digit %1 of %2").arg(index + 1).arg(boxes.length)
                Accessible.description: boxes.accessibleDescription
                Rectangle {
                    anchors.fill: parent
                    z: -1
                    radius: 6
                    color: Theme.surface
                    border.width: input.activeFocus ? 2 : 1
                    border.color: input.activeFocus ? Theme.primary : Theme.controlOutline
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
            }
        }
    }
    Menu {
        id: menu
        MenuItem {
            text: qsTr("Paste")
            onTriggered: boxes.box(boxes.lastFocused).paste()
        }
    }
}
