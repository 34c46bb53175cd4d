pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillbrook

// The country list as a bottom sheet 500 high with a search box; `picked` gives the country's
// two-letter code, its name as the list shows it ("Pakistan (PK)"), its flag and dial code.
Popup {
    id: sheet
    objectName: "countryPicker"
    property bool showDialCodes: false
    signal picked(string code, string name, string flag, string dialCode)
    parent: Overlay.overlay
    modal: true
    focus: true
    width: parent ? parent.width : 400
    height: Math.min(500, parent ? parent.height : 500)
    x: 0
    y: parent ? parent.height - height : 0
    padding: 0
    onOpened: { search.text = ""; search.forceActiveFocus() }

    background: Rectangle { color: Theme.surface; radius: 16 }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8
        TextField {
            id: search
            objectName: "countrySearch"
            Layout.fillWidth: true
            placeholderText: qsTr("Search country")
            Material.accent: Theme.primary
            Accessible.role: Accessible.EditableText
            Accessible.name: placeholderText
            KeyNavigation.down: list
        }
        ListView {
            id: list
            objectName: "countryList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: CountryListModel { id: countries; filter: search.text }
            delegate: FocusableItemDelegate {
                required property string code
                required property string name
                required property string flag
                required property string dialCode
                objectName: "country_" + code
                width: ListView.view.width
                text: flag + "  " + name + (sheet.showDialCodes ? "  +" + dialCode : "")
                Accessible.role: Accessible.ListItem
                Accessible.name: name
                Accessible.onPressAction: clicked()
                onClicked: {
                    sheet.picked(code, name, flag, dialCode)
                    sheet.close()
                }
            }
            ScrollBar.vertical: ScrollBar {}
        }
    }
}
