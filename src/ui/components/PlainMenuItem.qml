import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// An entry of a drop-down list of backend records (a ComboBox delegate over {title, ...}
// entries): the style's entry, its title drawn as plain text.
MenuItem {
    id: entry
    required property int index
    required property var modelData
    required property ComboBox box
    width: ListView.view ? ListView.view.width : implicitWidth
    text: entry.modelData.title
    highlighted: entry.box.highlightedIndex === entry.index
    hoverEnabled: entry.box.hoverEnabled
    Material.foreground: entry.box.currentIndex === entry.index ? entry.box.Material.accent : entry.box.Material.foreground
    contentItem: Text {
        textFormat: Text.PlainText
        text: entry.text
        font: entry.font
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        color: entry.enabled ? entry.Material.foreground : entry.Material.hintTextColor
    }
}
