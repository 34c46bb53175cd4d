import QtQuick
import QtQuick.Controls
import Quillbrook

// Its delegates reach the screen's ids, and its views create them in contexts of their own, so
// the components cannot be bound (`pragma ComponentBehavior: Bound`); qmllint 6.4 cannot follow
// ids across that boundary: the lines that do lie between a qmllint disable/enable pair.

// One course: collapsing header, pinned tab strip, and the chapters of the selected tab.
ScreenScaffold {
    id: page
    property var argument
    objectName: "CourseDetail"
    fullWidth: true
    appBar.visible: false
    background: Rectangle { color: Theme.background }

    CourseDetailController {
        id: detail
        argument: page.argument
    }
    Component.onCompleted: detail.start()

    // The header and the tab strip stay above the skeleton and the messages.
    loadState: detail.loadState
    contentStates: [ScreenController.LoadState.Loading, ScreenController.LoadState.Loaded,
                    ScreenController.LoadState.Empty, ScreenController.LoadState.SessionExpired,
                    ScreenController.LoadState.NoContent]
    onRetry: detail.initializeProductVariantState()

    loadingView: SkeletonLoadingDetail {
        x: screen.areaX + 16
        y: screen.openTop
        width: screen.areaWidth - 32
        height: parent.height - y
    }
    otherView: Label {
        objectName: "bodyMessage"
        x: screen.areaX + 16
        y: screen.openTop
        width: screen.areaWidth - 32
        height: parent.height - y
        visible: text !== ""
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
        text: detail.loadState === ScreenController.LoadState.SessionExpired
              ? qsTr("Unable to fetch content, looks like your session has expired, please try logging in again.")
              : detail.loadState === ScreenController.LoadState.NoContent ? qsTr("No Content Found") : ""
    }

    Item {
        id: screen
        anchors.fill: parent

        readonly property real areaWidth: Math.min(width, Breakpoints.maxContentWidth)
        readonly property real areaX: (width - areaWidth) / 2
        readonly property real listWidth: width >= Breakpoints.desktopWidth ? Math.min(800, areaWidth) : areaWidth
        readonly property real stripHeight: detail.tabStripVisible ? strip.height : 0
        readonly property real bannerHeight: detail.offline ? offlineBanner.height : 0
        readonly property real openTop: 200 + stripHeight + bannerHeight
        // Positive while the list is pulled down beyond its top.
        readonly property real pull: Math.max(0, -(chapters.contentY + chapters.topMargin))
        readonly property real scrolled: Math.max(0, chapters.contentY + chapters.topMargin)

        ListView {
            id: chapters
            objectName: "chapterList"
            anchors.fill: parent
            topMargin: screen.openTop
            bottomMargin: 16
            model: detail.loadState === ScreenController.LoadState.Loaded ? detail.rows : null
            reuseItems: true
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Chapters")
            onDragEnded: if (screen.pull > 80) detail.reloadVariantState()

            // A row is the Loader itself, holding the row's data; the components below read it
            // through their parent, so a row carries no components of its own.
            delegate: Loader {
                id: row
                required property int index
                required property int rowType
                required property string title
                required property bool expanded
                required property int chapter
                required property var content
                required property int contentKind
                // A row kept for reuse is only culled: what it animates would go on redrawing
                // the window.
                property bool pooled: false
                ListView.onPooled: pooled = true
                ListView.onReused: pooled = false
                // qmllint disable unqualified
                x: screen.areaX
                sourceComponent: row.rowType === CourseDetailRows.RowType.Chapter ? chapterTile
                               : row.rowType === CourseDetailRows.RowType.Content ? screen.contentComponent(row.contentKind, row.content)
                               : row.rowType === CourseDetailRows.RowType.Skeleton ? loadingRows : noRows
                // qmllint enable unqualified
            }
        }

        // The rows' components, one each; `parent` is the row (the list's delegate) showing one.
        // qmllint disable
        Component {
            id: chapterTile
            ChapterTile {
                width: screen.listWidth
                title: parent.title
                expanded: parent.expanded
                onToggled: detail.setChapterExpanded(parent.chapter, !parent.expanded)
            }
        }
        Component {
            id: contentRow
            ContentRow { width: screen.listWidth; title: parent.title }
        }
        Component {
            id: liveClassRow
            LiveClassRow { width: screen.listWidth; content: parent.content }
        }
        Component {
            id: recordedVideoRow
            RecordedVideoRow { width: screen.listWidth; content: parent.content }
        }
        Component {
            id: studyMaterialRow
            StudyMaterialRow {
                width: screen.listWidth
                content: parent.content
                courseId: detail.argumentId
                courseTitle: detail.productVariantTitle
            }
        }
        Component {
            id: examRow
            ExamRow { width: screen.listWidth; content: parent.content }
        }
        Component {
            id: offlineRow
            OfflineContentRow {
                width: screen.listWidth
                text: parent.title
                onClicked: detail.showNeedsConnection()
            }
        }
        // A content row by its kind; kinds without a component of their own use the plain row.
        function contentComponent(kind: int, content: var): Component {
            // Offline only the saved materials open.
            if (detail.offline)
                return kind === CourseDetailRows.ContentKind.StudyMaterial && detail.isSavedOffline(content)
                       ? studyMaterialRow : offlineRow
            switch (kind) {
            case CourseDetailRows.ContentKind.RecordedVideo: return recordedVideoRow
            case CourseDetailRows.ContentKind.LiveClass: return liveClassRow
            case CourseDetailRows.ContentKind.StudyMaterial: return studyMaterialRow
            case CourseDetailRows.ContentKind.Exam: return examRow
            default: return contentRow
            }
        }
        Component {
            id: loadingRows
            Item {
                id: loadingRow
                width: screen.listWidth
                height: skeleton.height
                SkeletonLoadingContent {
                    id: skeleton
                    anchors.horizontalCenter: parent.horizontalCenter
                    sweeping: !loadingRow.parent.pooled
                }
            }
        }
        Component {
            id: noRows
            Label {
                width: screen.listWidth
                height: 48
                text: qsTr("No content available")
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
        // qmllint enable

        Label {
            objectName: "refreshHint"
            visible: screen.pull > 20 && detail.loadState === ScreenController.LoadState.Loaded
            y: screen.openTop + 4
            anchors.horizontalCenter: parent.horizontalCenter
            text: screen.pull > 80 ? qsTr("Release to refresh") : qsTr("Pull to refresh")
            opacity: Math.min(1, screen.pull / 80)
        }

        CourseDetailHeader {
            id: header
            objectName: "courseDetailHeader"
            controller: detail
            width: parent.width
            height: Math.max(56, 200 - screen.scrolled) + screen.pull
            pull: screen.pull
        }

        CourseTabStrip {
            id: strip
            controller: detail
            y: header.height
            width: parent.width
            visible: detail.tabStripVisible
        }

        OfflineBanner {
            id: offlineBanner
            x: screen.areaX
            y: header.height + screen.stripHeight
            width: screen.areaWidth
            visible: detail.offline
            text: detail.offlineText
            onRetry: detail.initializeProductVariantState()
        }
    }
}
