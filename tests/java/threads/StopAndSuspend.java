public class StopAndSuspend {
    static volatile int progress;

    static class Spinner extends Thread {
        void occupy() throws InterruptedException {
            for (;;) progress++;
        }

        public void run() {
            try {
                occupy();
            } catch (InterruptedException e) {
                System.out.println(e);
            } finally {
                System.out.println("finally, interrupted: " + isInterrupted());
            }
        }

        Spinner getUnderWay() {
            start();
            awaitProgress();
            return this;
        }

        void stopAndJoin() throws InterruptedException {
            stop();
            join();
        }
    }

    // Holds its thread until main has stopped it twice.
    static class SlowToInitialize {
        static {
            progress = 1;
            while (progress != 2) Thread.yield();
            System.out.println("initialised");
        }

        static void touch() {}
    }

    static void awaitProgress() {
        while (progress == 0) Thread.yield();
        progress = 0;
    }

    public static void main(String[] args) throws Exception {
        Spinner spinner = new Spinner().getUnderWay();
        spinner.suspend();
        progress = 0;
        System.gc();
        Thread.sleep(30);
        System.out.println(progress); // expect: 0
        spinner.resume();
        awaitProgress();
        spinner.stopAndJoin(); // expect: finally, interrupted: false

        progress = 0;
        new Spinner() {
            void occupy() throws InterruptedException {
                progress++;
                sleep(Long.MAX_VALUE);
            }
        }.getUnderWay().stopAndJoin(); // expect: finally, interrupted: false

        // A stop that has been caught must not cut a later sleep short.
        new Spinner() {
            void occupy() throws InterruptedException {
                try {
                    super.occupy();
                } catch (ThreadDeath death) {
                    sleep(20);
                    System.out.println("slept"); // expect: slept
                }
            }
        }.getUnderWay().stopAndJoin(); // expect: finally, interrupted: false

        // Stops wait for the end of a class's initialisation, and then only the later one arrives.
        progress = 0;
        Thread initializing = new Thread() {
            public void run() {
                try {
                    SlowToInitialize.touch();
                    System.out.println("not stopped");
                } catch (Error e) {
                    System.out.println("stopped by the " + e.getMessage());
                }
            }
        };
        initializing.start();
        awaitProgress();
        initializing.stop(new Error("first"));
        initializing.stop(new Error("second"));
        progress = 2;
        initializing.join();
        // expect: initialised
        // expect: stopped by the second

        // Threads that end while they are being suspended.
        for (int i = 0; i < 200; i++) {
            Thread brief = new Thread();
            brief.start();
            brief.suspend();
            brief.resume();
            brief.join();
        }
    }
}
