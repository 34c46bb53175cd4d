import QtQuick
import QtQuick.Controls
import QtQuick.Pdf
import QtQuick.Shapes
import Quillbrook

// The in-app PDF viewer: the file downloaded into the cache (the loading indicator meanwhile),
// or a file the app saved, its pages fitted to the width one under the other, and the page
// number over them. Ctrl+plus, Ctrl+minus, Ctrl+0 and Ctrl+wheel zoom; Ctrl+F opens the search
// field (Enter and the arrows go to the next and previous match); dragging over a page selects
// its text, Ctrl+A the whole page's, and Ctrl+C copies it. A file that cannot be downloaded or
// read shows an error mark, "Error reading file." and "Retry".
Item {
    id: viewer
    property string source
    property string localFile
    property real zoom: 1
    readonly property int pageCount: controller.pageCount
    readonly property bool failed: controller.state === ScreenController.LoadState.Failed
    readonly property alias searchOpen: searchBar.visible
    readonly property alias selectedText: selection.text
    objectName: "pdfViewer"

    function zoomBy(factor) { zoom = Math.min(4, Math.max(0.25, zoom * factor)) }
    function openSearch() { searchBar.visible = true; searchField.forceActiveFocus() }
    function closeSearch() { searchBar.visible = false; searchField.text = ""; pages.forceActiveFocus() }
    // The next (step 1) or previous (step -1) match, around the ends; its page comes into view.
    function findNext(step) {
        const count = results.count
        if (count === 0)
            return
        search.currentResult = (search.currentResult + step + count) % count
        showResult()
    }
    function showResult() {
        const page = search.currentResultLink.page
        if (page >= 0)
            pages.positionViewAtIndex(page, ListView.Contain)
    }
    function copySelection() { selection.copyToClipboard() }
    // All the text of the page in view.
    function selectPage() {
        selection.page = pages.currentPage
        selection.selectAll()
    }

    PdfViewerController {
        id: controller
        source: viewer.source
        localFile: viewer.localFile
        document: PdfDocument {}
    }
    PdfSearchModel {
        id: search
        document: controller.document as PdfDocument
        searchString: searchField.text
    }
    // Counts the matches (the search model is a list model without a count of its own).
    Repeater {
        id: results
        model: search
        delegate: Item {}
        onCountChanged: if (count > 0) viewer.showResult()
    }
    // The text dragged over, on one page at a time; its points are in the page's pixels.
    PdfSelection {
        id: selection
        document: controller.document as PdfDocument
        page: -1
        renderScale: pages.pageScale(page)
    }

    Shortcut { sequences: ["Ctrl++", "Ctrl+="]; onActivated: viewer.zoomBy(1.25) }
    Shortcut { sequence: "Ctrl+-"; onActivated: viewer.zoomBy(0.8) }
    Shortcut { sequence: "Ctrl+0"; onActivated: viewer.zoom = 1 }
    Shortcut { sequence: "Ctrl+F"; onActivated: viewer.openSearch() }
    Shortcut { sequence: "Ctrl+C"; enabled: !searchField.activeFocus; onActivated: viewer.copySelection() }
    Shortcut { sequence: "Ctrl+A"; enabled: !searchField.activeFocus; onActivated: viewer.selectPage() }

    Rectangle {
        id: searchBar
        objectName: "pdfSearchBar"
        visible: false
        z: 1
        width: parent.width
        height: visible ? 52 : 0
        color: Theme.background
        Row {
            anchors.fill: parent
            anchors.margins: 6
            spacing: 4
            TextField {
                id: searchField
                objectName: "pdfSearchField"
                width: parent.width - previous.width - next.width - matches.width - close.width - 16
                height: parent.height
                placeholderText: qsTr("Search in document")
                Accessible.name: placeholderText
                Keys.onReturnPressed: viewer.findNext(1)
                Keys.onEnterPressed: viewer.findNext(1)
                Keys.onEscapePressed: viewer.closeSearch()
            }
            Label {
                id: matches
                objectName: "pdfSearchMatches"
                anchors.verticalCenter: parent.verticalCenter
                text: searchField.text === "" ? ""
                      : results.count === 0 ? qsTr("No matches")
                      : qsTr("%1 of %2").arg(search.currentResult + 1).arg(results.count)
            }
            ToolButton {
                id: previous
                objectName: "pdfSearchPrevious"
                text: "\u25B2"
                enabled: results.count > 0
                onClicked: viewer.findNext(-1)
                Accessible.name: qsTr("Previous match")
                Accessible.onPressAction: clicked()
            }
            ToolButton {
                id: next
                objectName: "pdfSearchNext"
                text: "\u25BC"
                enabled: results.count > 0
                onClicked: viewer.findNext(1)
                Accessible.name: qsTr("Next match")
                Accessible.onPressAction: clicked()
            }
            ToolButton {
                id: close
                objectName: "pdfSearchClose"
                text: "\u2715"
                onClicked: viewer.closeSearch()
                Accessible.name: qsTr("Close search")
                Accessible.onPressAction: clicked()
            }
        }
    }

    StateView {
        anchors.fill: parent
        anchors.topMargin: searchBar.height
        loadState: controller.state

        // The pages one under the other, each drawn once at the width of the viewer times the zoom.
        ListView {
            id: pages
            objectName: "pdfPages"
            anchors.fill: parent
            visible: viewer.pageCount > 0
            clip: true
            spacing: 6
            focus: true
            contentWidth: width * viewer.zoom
            flickableDirection: Flickable.AutoFlickIfNeeded
            model: visible ? viewer.pageCount : 0
            // The page at the middle of the view (or just below, where the middle falls between two).
            readonly property int currentPage: Math.max(0, indexAt(0, contentY + height / 2),
                                                        indexAt(0, contentY + height / 2 + spacing))
            // Pixels per point of a page as drawn.
            function pageScale(page) {
                const size = page >= 0 ? search.document.pagePointSize(page) : Qt.size(0, 0)
                return size.width > 0 ? width * viewer.zoom / size.width : 1
            }
            ScrollBar.vertical: ScrollBar {}
            ScrollBar.horizontal: ScrollBar {}
            WheelHandler {
                acceptedModifiers: Qt.ControlModifier
                target: null
                onWheel: function(event) { viewer.zoomBy(event.angleDelta.y > 0 ? 1.25 : 0.8) }
            }
            // The paper is white whatever the page paints.
            // qmllint disable unqualified
            delegate: Rectangle {
                id: paper
                required property int index
                readonly property size pointSize: image.document.pagePointSize(paper.index)
                width: paper.ListView.view.width * viewer.zoom
                height: paper.pointSize.width > 0 ? paper.width * paper.pointSize.height / paper.pointSize.width : 0
                color: Theme.paper
                PdfPageImage {
                    id: image
                    anchors.fill: parent
                    // qmllint disable
                    document: controller.document
                    // qmllint enable
                    // qmllint disable unqualified
                    currentFrame: paper.index
                    asynchronous: true
                    sourceSize.width: paper.width * Screen.devicePixelRatio
                }
                // The selected text of this page.
                Shape {
                    objectName: "pdfSelectionMark"
                    anchors.fill: parent
                    visible: selection.page === paper.index && selection.text !== "" // qmllint disable unqualified
                    opacity: 0.25
                    ShapePath {
                        strokeWidth: -1
                        fillColor: Theme.primary
                        PathMultiline { paths: selection.geometry } // qmllint disable unqualified
                    }
                }
                DragHandler {
                    target: null
                    acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad | PointerDevice.Stylus
                    onActiveChanged: {
                        if (active) {
                            selection.page = paper.index // qmllint disable unqualified
                            selection.from = centroid.pressPosition
                            selection.to = centroid.pressPosition
                            pages.forceActiveFocus()
                        }
                    }
                    onCentroidChanged: if (active) selection.to = centroid.position // qmllint disable unqualified
                }
            }
        }
        // qmllint enable unqualified
        Label {
            objectName: "pdfPageNumber"
            visible: pages.visible
            anchors.right: parent.right; anchors.bottom: parent.bottom; anchors.margins: 16
            padding: 6
            text: (pages.currentPage + 1) + " / " + viewer.pageCount
            color: Theme.onMedia
            background: Rectangle { color: Theme.mediaControls; radius: 4 }
        }

        otherView: FailureView {
            objectName: "pdfError"
            anchors.fill: parent
            messageName: "pdfErrorText"
            message: qsTr("Error reading file.")
            onRetry: controller.retry()
        }
    }
}
