/** A scheduler of tasks that hand packets to each other, through interfaces and small virtual methods. */
public class Scheduler {
    static class Packet {
        private final int origin;
        private int value;
        private int hops;
        private Packet link;

        Packet(int origin, int value) {
            this.origin = origin;
            this.value = value;
        }

        public int getOrigin() { return origin; }
        public int getValue() { return value; }
        public void setValue(int value) { this.value = value; }
        public int getHops() { return hops; }
        public void addHop() { hops++; }
        public Packet getLink() { return link; }
        public void setLink(Packet link) { this.link = link; }
    }

    /** A queue of packets, first in first out, linked through the packets themselves. */
    static class PacketQueue {
        private Packet first;
        private Packet last;
        private int length;

        public boolean isEmpty() { return getLength() == 0; }
        public int getLength() { return length; }

        public void add(Packet packet) {
            packet.setLink(null);
            if (isEmpty()) first = packet; else last.setLink(packet);
            last = packet;
            length++;
        }

        public Packet take() {
            Packet packet = first;
            first = packet.getLink();
            if (--length == 0) last = null;
            return packet;
        }
    }

    interface Task {
        int getId();
        int getPriority();
        boolean isReady();
        void receive(Packet packet);
        void run(TaskScheduler scheduler);
    }

    interface Counter {
        void count(Packet packet);
        int getTotal();
    }

    abstract static class AbstractTask implements Task {
        private final int id;
        private final int priority;
        private final PacketQueue inbox = new PacketQueue();

        AbstractTask(int id, int priority) {
            this.id = id;
            this.priority = priority;
        }

        public int getId() { return id; }
        public int getPriority() { return priority; }
        protected PacketQueue getInbox() { return inbox; }
        public boolean isReady() { return !getInbox().isEmpty(); }
        public void receive(Packet packet) { getInbox().add(packet); }
    }

    /** Makes a packet whenever it runs, until it has made its share, and sends it to the next relay in turn. */
    static class Producer extends AbstractTask {
        private final int[] targets;
        private int made;
        private final int quota;

        Producer(int id, int priority, int[] targets, int quota) {
            super(id, priority);
            this.targets = targets;
            this.quota = quota;
        }

        public boolean isReady() { return made < quota; }

        public void run(TaskScheduler scheduler) {
            Packet packet = new Packet(getId(), made * 13 % 101);
            scheduler.send(packet, targets[made % targets.length]);
            made++;
        }
    }

    /** Changes a packet's value and sends it on, to the sink once it has travelled far enough. */
    static class Relay extends AbstractTask {
        private final int next;
        private final int sink;
        private final int factor;

        Relay(int id, int priority, int next, int sink, int factor) {
            super(id, priority);
            this.next = next;
            this.sink = sink;
            this.factor = factor;
        }

        protected int transform(int value) { return (value * factor + getId()) % 1009; }

        public void run(TaskScheduler scheduler) {
            Packet packet = getInbox().take();
            packet.setValue(transform(packet.getValue()));
            packet.addHop();
            scheduler.send(packet, packet.getHops() < 6 ? next : sink);
        }
    }

    /** A relay that doubles a packet's value, as a subclass would. */
    static class DoublingRelay extends Relay {
        DoublingRelay(int id, int priority, int next, int sink) {
            super(id, priority, next, sink, 2);
        }

        protected int transform(int value) { return super.transform(value) * 2 % 1009; }
    }

    static class Sink extends AbstractTask implements Counter {
        private int total;

        Sink(int id, int priority) {
            super(id, priority);
        }

        public void count(Packet packet) {
            total = (total * 7 + packet.getValue() + packet.getOrigin() * packet.getHops()) % 1000003;
        }

        public int getTotal() { return total; }

        public void run(TaskScheduler scheduler) { count(getInbox().take()); }
    }

    static class TaskScheduler {
        private final Task[] tasks;
        private int switches;

        TaskScheduler(Task[] tasks) { this.tasks = tasks; }

        public int getSwitches() { return switches; }

        public void send(Packet packet, int target) { tasks[target].receive(packet); }

        /** Runs the ready task of the highest priority, the one first in the table among equals; false when none is. */
        public boolean step() {
            Task chosen = null;
            for (int i = 0; i < tasks.length; i++) {
                Task task = tasks[i];
                if (task.isReady() && (chosen == null || task.getPriority() > chosen.getPriority())) chosen = task;
            }
            if (chosen == null) return false;
            chosen.run(this);
            switches++;
            return true;
        }
    }

    public static void main(String[] args) {
        int checksum = 0;
        for (int round = 0; round < 2; round++) {
            Sink sink = new Sink(7, 1);
            Task[] tasks = {
                new Producer(0, 2, new int[] {2, 3, 4}, 20000 + round),
                new Producer(1, 2, new int[] {5, 6}, 15000),
                new Relay(2, 3, 3, 7, 3),
                new Relay(3, 4, 4, 7, 5),
                new DoublingRelay(4, 5, 5, 7),
                new Relay(5, 4, 6, 7, 7),
                new DoublingRelay(6, 3, 2, 7),
                sink,
            };
            TaskScheduler scheduler = new TaskScheduler(tasks);
            while (scheduler.step()) {
            }
            Counter counter = sink;
            checksum = (checksum + counter.getTotal() + scheduler.getSwitches()) % 1000003;
        }
        System.out.println(checksum);
    }
}
